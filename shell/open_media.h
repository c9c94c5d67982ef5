// SPDX-License-Identifier: GPL-3.0-or-later
// The Open command of the TAPE I, TAPE II and MIDI menus, and what a file
// chosen or dropped for a deck becomes there.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "wave/wave_deck.h"

// 103 tape1, 105 tape2, 112 the MIDI deck: the Open dialog with the deck's
// filter and the playlists' filter, then the chosen file opened on the deck.
// Cancel changes nothing.
LResult OpenMediaFile(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// A playlist (".m3u", ".m3u8") becomes the deck's current list; any other
// file opens on the deck.
void OpenFileOnWaveDeck(WaveDeck& deck, const std::string& path);
void OpenFileOnMidiDeck(const std::string& path);
