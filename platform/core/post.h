// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a platform service posts a message to a window.
//
// Media control and the mixer device report back by posting messages
// (completion notices, control changes). They do it through this hook so that
// they need no window system of their own: the program installs the window
// system's PostMessage at start-up; a test or a command-line tool installs a
// recorder of its own.
//
// Thread: PostToWindow may be called from any thread (the audio thread posts
// completion notices); the installed poster must be thread-safe.
#pragma once

#include "platform/core/types.h"

using MessagePoster = bool (*)(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// Installs the poster; nullptr drops every later message. Returns the previous one.
MessagePoster SetMessagePoster(MessagePoster poster);

// Posts through the installed poster; false when none is installed or it refused.
bool PostToWindow(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
