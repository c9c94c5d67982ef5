// The playlist editor: which deck it edits for, and its window while it is open.
#pragma once

#include "platform/core/types.h"

struct PlaylistEditorState {
  // The editor dialog while it is open, else nullptr.
  WindowHandle PlaylistDialog = nullptr;
  // The command that opened it: 119 tape1, 120 tape2, 121 MIDI.
  unsigned PlaylistTarget = 0;
};

extern PlaylistEditorState Playlist;

// No editor open, as at program start.
void ResetPlaylistEditor();

LResult ShowPlaylistEditor(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 119, 120, 121
