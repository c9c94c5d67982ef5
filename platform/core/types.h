// SPDX-License-Identifier: GPL-3.0-or-later
// Basic types shared by the system logic and every platform service.
//
// Handles are opaque pointer-sized values owned by the service that made them.
// Message parameters carry integers or pointers, as window messages always have.
#pragma once

#include <cstdint>

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

// A window handle names a slot of the window system's table together with
// the generation of the window in it. It is never dereferenced, only looked
// up: once its window is destroyed it stays invalid, also when the slot holds
// a newer window, so a late message or call never reaches that one. It is
// pointer-sized and null when it names no window, as callers expect.
struct WindowHandleTag;
using WindowHandle = WindowHandleTag*;

// The low and high 16 bits of a message parameter.
constexpr unsigned LowWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFFu); }
constexpr unsigned HighWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFFu); }
constexpr LParam MakeLParam(unsigned low, unsigned high) {
  return static_cast<LParam>((static_cast<std::uint32_t>(high & 0xFFFFu) << 16) | (low & 0xFFFFu));
}

// A window procedure: every handler of the message and command tables has this shape.
using WindowProcedure = LResult (*)(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
