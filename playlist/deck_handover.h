// SPDX-License-Identifier: GPL-3.0-or-later
// Handing the current list to a deck, as the editor's OK does and as a list
// opened on a deck does: the deck plays from the playlist, from its start,
// with the list's first file loaded but not playing.
//
// Thread: UI thread only.
#pragma once

// Switches the target's deck (119 tape1, 120 tape2, 121 MIDI) to playlist
// play at position 0 and loads the first file of the current list that can
// be played; a recording waiting on tape2 is called off. False when the
// device refused that file: the reason has been shown.
bool HandCurrentListToDeck(unsigned target);

// The editor's OK leaves the list to one wave deck: the other one's file is
// closed (an unsaved recording is offered for saving first).
void CloseOtherWaveDeck(unsigned target);

// The editor's closing of the target deck's file: the deck's own close
// (which asks about an unsaved recording), with the deck's playlist switch
// left as it was.
void CloseTargetDeckFile(unsigned target);

// The deck's run through the list ends after the file it holds
// (PlaylistRunning cleared), as for a file that is no item of the list.
void EndListRun(unsigned target);

// The deck's playlist switch (PlaysFromPlaylist).
void SetPlaysFromPlaylist(unsigned target, bool on);
bool PlaysFromPlaylist(unsigned target);
