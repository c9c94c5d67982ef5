// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the mixer panel back from the rack window's framebuffer and
// comparing it with the skin's own bitmaps, so that a check holds whatever
// the artwork looks like.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "platform/window/gdi.h"

ColorRef WindowPixel(int x, int y);

// "" when every bitmap is in the resources, else which one is missing (a
// test skips then: it cannot tell what should be on the panel).
std::string MissingBitmaps(std::initializer_list<unsigned> ids);

// The window shows bitmap id at (x, y), width x height of it.
::testing::AssertionResult WindowShows(unsigned id, int x, int y, int width, int height);
// The two bitmaps differ somewhere, so the panel can tell the states apart.
::testing::AssertionResult BitmapsDiffer(unsigned a, unsigned b);
// Bitmap id's pixel at (x, y) of the bitmap.
ColorRef BitmapPixel(unsigned id, int x, int y);

// Paints black over a part of the window, so a test sees what is drawn anew.
void BlackOut(int x, int y, int width, int height);

// One bar of a channel: 16 - lit dark segments from the top, then lit ones
// (grey ones when muted), with the channel's own bitmaps and places.
::testing::AssertionResult BarShows(int channel, bool rightBar, int lit, bool muted);

// The cyan marker occupies column x, rows 42 to 47, and no other column of the scale.
::testing::AssertionResult MarkerAt(int x);

// The bitmaps the mixer panel draws.
constexpr std::initializer_list<unsigned> kPanelBitmaps = {189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 199,
                                                           200, 201, 202, 203, 204, 205, 206, 210, 212, 231};
