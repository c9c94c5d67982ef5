// Files dropped on the rack from a file manager.
#pragma once

#include <string>

#include "platform/core/types.h"

// WM_DROPFILES: the first file goes to the panel it landed on (the wave
// decks, the MIDI deck); a panel that takes no files, and any place outside
// the panels, lets it fall.
LResult OnDropFiles(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// What a panel does with a file dropped at (x, y), y from its top; a panel
// takes files by naming one of these in its row (shell/rack_panels.h).
// A MIDI file or a playlist opens on the MIDI deck.
void DropOnMidiPanel(int x, int y, const std::string& path);
// A sound or a playlist opens on the deck it lands on.
void DropOnWaveDecks(int x, int y, const std::string& path);
