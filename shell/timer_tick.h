// SPDX-License-Identifier: GPL-3.0-or-later
// The 200 ms tick and the media completion notices. (The error box and the
// file-name routines used around media commands are in rack/media_helpers.h.)
#pragma once

#include <cstdint>

#include "platform/core/types.h"

// Timer 100's procedure: the held button, each shown panel's tick, the mixer's
// notices, the desktop's media controls.
void RackTimerProc(WindowHandle window, unsigned message, std::uintptr_t timerId, std::uint32_t time);
// The tick's work of a shown panel: the players' positions and the playlist
// editor's Play key (MIDI, wave), the drive's disc (CD).
void TickMidiPanel();
void TickWavePanel();
void TickCdPanel();

// WM_TIMER: the standby lamp blink (timer 101).
LResult OnWindowTimer(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// MM_MCINOTIFY.
LResult OnMciNotify(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
