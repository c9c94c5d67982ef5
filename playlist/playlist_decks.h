// SPDX-License-Identifier: GPL-3.0-or-later
// What the playlist editor and a list opened on a deck do to the decks,
// held in one table so that a test can put recorders in their place. The
// target is the editor's: 119 tape1, 120 tape2, 121 the MIDI deck.
//
// Thread: UI thread only.
#pragma once

#include <string>

struct PlaylistDeckCalls {
  // Opens the file on the deck and shows it there; nothing plays. False when
  // the device refused it: the reason has been shown.
  bool (*load)(unsigned target, const std::string& path);
  // Stops and closes the deck's file, if it has one; an unsaved recording is
  // offered for saving first.
  void (*close)(unsigned target);
  // The deck's play command, as if its button were pressed (7003, 6004).
  void (*play)(unsigned target);
  // A recording waiting on tape2 is called off; its lamp stops blinking.
  void (*endRecordStandby)();
};

// The calls in force; the real decks unless a test replaced them.
extern PlaylistDeckCalls PlaylistDecks;
PlaylistDeckCalls RealPlaylistDeckCalls();

// Whether the target's deck holds a file.
bool TargetDeckHasFile(unsigned target);
