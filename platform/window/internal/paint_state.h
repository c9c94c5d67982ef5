// SPDX-License-Identifier: GPL-3.0-or-later
// The link between windows that need painting and the message loop.
//
// Thread: UI thread only.
#pragma once

#include "platform/window/internal/window_object.h"

namespace window_internal {

// Marks a top-level framebuffer window (or its parent's, for a child) as
// needing WM_PAINT and wakes the loop.
void RequestPaint(WindowObject* window);
// Takes the next window waiting for WM_PAINT, or nullptr.
WindowObject* TakePaintRequest();
void ForgetPaintRequest(WindowObject* window);

// Timer ticks waiting to become WM_TIMER messages (one per timer at most).
struct TimerTick {
  WindowHandle window;
  std::uintptr_t timerId;
  TimerProcedure procedure;
};
bool TakeTimerTick(TimerTick* tick);
void ForgetTimers(WindowObject* window);

// Wakes a GetMessage that waits; any thread.
void WakeLoop();

}  // namespace window_internal
