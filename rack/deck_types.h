// SPDX-License-Identifier: GPL-3.0-or-later
// What the wave decks and the MIDI deck share: the play state of a deck and
// the rectangles their displays are drawn in.
#pragma once

enum DeckState { Stopped = 0, Playing = 1, Paused = 2, Recording = 3 };

struct DeckRect {
  int x, y, width, height;  // y from the panel's top
};
