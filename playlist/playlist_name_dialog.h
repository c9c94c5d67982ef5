// SPDX-License-Identifier: GPL-3.0-or-later
// The Playlist Name dialog (270) of the editor's Save As.
//
// Thread: UI thread only.
#pragma once

#include <string>

#include "platform/core/types.h"

// Shows the dialog over owner with name in its field. OK with a name that
// can be stored gives true and the name, whole; a name that cannot is told
// and the dialog stays. Cancel and the close box give false.
bool AskPlaylistName(WindowHandle owner, std::string& name);
