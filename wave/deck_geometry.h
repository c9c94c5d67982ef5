// SPDX-License-Identifier: GPL-3.0-or-later
// Where the wave decks' live parts sit on the wave panel, y from the panel's top. The
// skin generator prints the faceplate from the same numbers, so a window, a
// bar or a lamp moved here moves its printed frame too.
#pragma once

#include "rack/deck_types.h"

// The display windows and the progress bars under them.
inline constexpr DeckRect kTape1Window{132, 58, 126, 43};
inline constexpr DeckRect kTape2Window{271, 58, 126, 43};
inline constexpr DeckRect kTape1Bar{139, 111, 113, 3};
inline constexpr DeckRect kTape2Bar{277, 111, 113, 3};

// Each deck's door: the plate around its window, OPEN mark, lamp and label.
// A file dropped there opens on that deck.
inline constexpr DeckRect kTape1Door{80, 10, 184, 134};
inline constexpr DeckRect kTape2Door{266, 10, 184, 134};

// The deck lamps (9 x 5) and the record button's face (26 x 27).
inline constexpr int kLampWidth = 9;
inline constexpr int kLampHeight = 5;
inline constexpr int kTape1LampX = 112;
inline constexpr int kTape2LampX = 408;
inline constexpr int kLampY = 117;
inline constexpr int kRecordButtonX = 463;
inline constexpr int kRecordButtonY = 119;
inline constexpr int kRecordButtonWidth = 26;
inline constexpr int kRecordButtonHeight = 27;

// A reel frame's size; the window shows one and a half reels of it.
inline constexpr int kReelWidth = 59;
inline constexpr int kReelHeight = 43;

constexpr bool DeckRectContains(const DeckRect& r, int x, int y) {
  return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
