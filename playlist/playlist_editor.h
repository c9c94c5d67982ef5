// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist editor: the Open dialog with the program's template 1536,
// opened from the "&Playlist..." items of the TAPE I, TAPE II and MIDI menus.
// The user builds a list of files, stores it under a name or takes a stored
// one, and with OK makes it the deck's current list.
//
// Thread: UI thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/types.h"
#include "playlist/playlist_files.h"

struct PlaylistEditorState {
  // The editor dialog while it is open, else nullptr; the tick reads its Play
  // button through it.
  WindowHandle PlaylistDialog = nullptr;
  // The command that opened it: 119 tape1, 120 tape2, 121 MIDI.
  unsigned PlaylistTarget = 0;
  // The Selected store: the full path of each row of the Selected list, at
  // most 50. The list and the store always change together.
  std::vector<std::string> selected;
  // The number under which the next new name goes into the scratch file's
  // "Playlist" section.
  int playlistCounter = 0;
  // The name entered last in the Playlist Name dialog.
  std::string enteredName;
  // Save As comes back to the Name dialog after a "No" to overwriting.
  bool askNameAgain = false;
};

extern PlaylistEditorState Playlist;

// No editor open, as at program start.
void ResetPlaylistEditor();

// 119, 120, 121: the editor for tape1, tape2 or the MIDI deck.
LResult ShowPlaylistEditor(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// The editor's hook procedure: WM_INITDIALOG, its own commands, the close
// box; every other message goes to the platform's dialog (return 0).
std::intptr_t FileOpenHook(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

// The kind of list the target works with: the wave list for 119 and 120.
PlaylistKind PlaylistTargetKind(unsigned target);
