// SPDX-License-Identifier: GPL-3.0-or-later
// Dialogs centre themselves on the screen when they open (position only).
#pragma once

#include "platform/core/types.h"

void CentreDialogOnScreen(WindowHandle dialog);
