// The playlist editor: which deck it edits for, and its window while it is open.
#pragma once

#include "platform/core/types.h"

// The editor dialog while it is open, else nullptr.
extern WindowHandle PlaylistDialog;
// The command that opened it: 119 tape1, 120 tape2, 121 MIDI.
extern unsigned PlaylistTarget;

LResult ShowPlaylistEditor(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 119, 120, 121
