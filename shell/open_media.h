// The Open command of the TAPE I, TAPE II and MIDI menus.
#pragma once

#include "platform/core/types.h"

// 103 tape1, 105 tape2, 112 the MIDI deck: the Open dialog with the deck's
// filter, then the chosen file loaded on the deck. Cancel changes nothing.
LResult OpenMediaFile(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
