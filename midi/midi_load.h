// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a file on the deck, shared by the Open command and play-next.
//
// Thread: UI thread.
#pragma once

#include <string>

// Stops and closes what the deck holds, then opens path under mymidi with
// the millisecond time format and reads its length. False when the file
// cannot be opened: the reason has been shown, and the deck is left empty
// with only the background of its display.
bool LoadMidiFile(const std::string& path);
