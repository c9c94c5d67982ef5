// SPDX-License-Identifier: GPL-3.0-or-later
// Files the desktop opens on a deck (named on the command line, handed to the
// running rack, opened through the media controls, dropped on the deck), as
// a desktop player takes files from a file manager: the first opens on the
// deck and plays at once, and the others follow it as the deck's current
// list, so that the deck's play-next plays them one after another.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

// target: 119 tape1, 120 tape2, 121 the MIDI deck; paths are full paths of
// files of the deck's kind, in the order they are to play. One file opens as
// the deck's Open opens it (the deck's current list stays); several become
// the current list (at most 50), the deck plays from it from its start. A file
// the device refuses is told by the device's error box. The lines returned
// say what could not follow the first file (files past the fiftieth, a list
// file that cannot be written), for the caller's one message.
std::vector<std::string> PlayFilesOnDeck(unsigned target, std::vector<std::string> paths);
