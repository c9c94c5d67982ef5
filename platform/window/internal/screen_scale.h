// SPDX-License-Identifier: GPL-3.0-or-later
// Screen scales as the screen has them, fractional ones too (screen_scale.cpp).
//
// Thread: the main thread, before Qt's application is made.
#pragma once

namespace window_internal {

// Tells Qt to keep a fractional screen scale as it is.
void UseScreenScalesAsTheyAre();

}  // namespace window_internal
