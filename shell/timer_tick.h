// The 200 ms tick, the media completion notices and the small routines used
// around media commands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/core/types.h"

// Timer 100's procedure.
void RackTimerProc(WindowHandle window, unsigned message, std::uintptr_t timerId, std::uint32_t time);
// WM_TIMER: the standby lamp blink (timer 101).
LResult OnWindowTimer(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// MM_MCINOTIFY.
LResult OnMciNotify(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Shows a media control error in the warning box.
void MciErrorBox(unsigned error);

// Index of the first character after the last '/' (or '\' of names stored
// elsewhere); 0 when there is none.
std::size_t FileNameStart(const char* path);
// Index of the first character after the first '.' at or after start; the
// path's length when there is none; start itself when start is at the end.
std::size_t ExtensionStart(const char* path, std::size_t start);
