// Files dropped on the rack from a file manager.
#pragma once

#include "platform/core/types.h"

// WM_DROPFILES: the first file goes to the panel it landed on (the wave
// decks, the MIDI deck); a panel that takes no files, and any place outside
// the panels, lets it fall.
LResult OnDropFiles(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
