// SPDX-License-Identifier: GPL-3.0-or-later
// A playlist of another player's (".m3u", ".m3u8") opened on a deck, from
// the deck's Open dialog or dropped on it: its files of the deck's kind
// become the current list, and the deck plays from it as after the editor's
// OK. The stored playlists stay as they are.
//
// Thread: UI thread only.
#pragma once

#include <string>

// target: 119 tape1, 120 tape2, 121 the MIDI deck. Entries that are not
// files of the deck's kind, and files past the fiftieth, are left out and
// told in one message; a list with nothing to play changes nothing.
void OpenM3uOnDeck(unsigned target, const std::string& path);
