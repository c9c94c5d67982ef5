// SPDX-License-Identifier: GPL-3.0-or-later
// Shuffling the disc for random play: every track of sound once.
#pragma once

#include <cstdint>

// The generator random play draws from: 0 to 32767 for each draw, the same
// sequence for the same seed.
struct RandomDraws {
  std::uint32_t state;
  int Next();
};

// Fills order with every track from 1 to trackCount that isData (by track
// number) does not mark, in shuffled order, and ends it with -1; order has
// room for trackCount + 1 entries. Each draw v (0 to 999 998) is shown through
// showDraw, as the LED runs while the order is built. A draw names track
// v mod 100 + 1 and is thrown away when that track is beyond the disc or
// placed already.
void BuildRandomOrder(int* order, int trackCount, const int* isData, RandomDraws& draws, void (*showDraw)(int v));
