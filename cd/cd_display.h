// SPDX-License-Identifier: GPL-3.0-or-later
// The CD display: the six-digit LED, the play-state, play-mode and repeat
// indicators, the sixteen-cell track grid and the text line. Each piece is
// drawn at once into the main window over the panel's printed display, and
// nothing is drawn while the CD panel is off.
#pragma once

#include <string>

// DrawLed is declared with the player's commands (cd_player.h).
void DrawPlayState();
void DrawPlayMode();
void DrawRepeatMode();
// The page of sixteen entries of the current order that holds the current
// entry, that one in red, then the text line.
void DrawTrackGrid();
// What the text line shows: the title while stopped, the current entry's
// description while playing or paused.
std::string CdTextLine();

// Places on the panel, x from the window's left, y from the panel's top.
struct CdDisplayGeometry {
  static constexpr int kLedX[6] = {96, 116, 147, 167, 201, 221};
  static constexpr int kLedY = 47;
  static constexpr int kLedWidth = 16;
  static constexpr int kLedHeight = 23;
  static constexpr int kPlayStateX = 106, kPlayStateY = 18, kPlayStateWidth = 16, kPlayStateHeight = 14;
  static constexpr int kPlayModeX = 148, kPlayModeY = 20, kPlayModeWidth = 41, kPlayModeHeight = 9;
  static constexpr int kRepeatX = 208, kRepeatY = 19, kRepeatWidth = 24, kRepeatHeight = 11;
  static constexpr int kGridX = 250, kGridY = 16, kGridPitch = 14, kGridCell = 13;
  static constexpr int kTextLeft = 97, kTextTop = 77, kTextRight = 297, kTextBottom = 91;
};

// The bitmaps of the display.
enum CdDisplayBitmap : unsigned {
  kLedDashBitmap = 989,
  kLedDigitBitmap = 990,  // + the digit
  kPlayingBitmap = 128,
  kPausedBitmap = 129,
  kPlayStateBlankBitmap = 139,
  kNormalModeBitmap = 140,
  kRandomModeBitmap = 126,
  kProgramModeBitmap = 125,
  kRepeatOffBitmap = 141,
  kRepeatOneBitmap = 138,
  kRepeatAllBitmap = 127,
};
