// Basic types shared by the system logic and every platform service.
//
// Handles are opaque pointers owned by the service that made them. Message
// parameters carry integers or pointers, as window messages always have.
#pragma once

#include <cstdint>

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
using LResult = std::intptr_t;

struct WindowObject;
using WindowHandle = WindowObject*;

// The low and high 16 bits of a message parameter.
constexpr unsigned LowWord(std::uintptr_t v) { return static_cast<unsigned>(v & 0xFFFFu); }
constexpr unsigned HighWord(std::uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xFFFFu); }
constexpr LParam MakeLParam(unsigned low, unsigned high) {
  return static_cast<LParam>((static_cast<std::uint32_t>(high & 0xFFFFu) << 16) | (low & 0xFFFFu));
}

// A window procedure: every handler of the message and command tables has this shape.
using WindowProcedure = LResult (*)(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
