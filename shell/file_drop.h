// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the rack from a file manager.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

// WM_DROPFILES: the files go to the deck they landed on (a wave deck, the MIDI
// deck), where the first plays at once and the others follow it as the deck's
// current list; one M3U playlist becomes that list. A panel that takes no
// files, and any place outside the panels, lets them fall.
LResult OnDropFiles(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// What a panel does with files dropped at (x, y), y from its top; a panel
// takes files by naming one of these in its row (shell/rack_panels.h). Files
// of another kind than the deck's are told in one message.
// MIDI files or a playlist open on the MIDI deck.
void DropOnMidiPanel(int x, int y, const std::vector<std::string>& paths);
// Sounds or a playlist open on the deck they land on.
void DropOnWaveDecks(int x, int y, const std::vector<std::string>& paths);
