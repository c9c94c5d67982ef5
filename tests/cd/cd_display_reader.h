// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the CD display back from the rack window's framebuffer by comparing
// each piece with the skin's own bitmaps, so a check holds whatever the
// artwork looks like.
#pragma once

#include <string>

// The LED as "TT MM:SS": digits, '-' for a dash, '?' for a place that shows none of them.
std::string LedShown();
// "playing", "paused", "blank" or "?".
std::string PlayStateShown();
// "normal", "random", "program" or "?".
std::string PlayModeShown();
// "off", "one", "all" or "?".
std::string RepeatShown();

struct GridCellShown {
  bool text = false;    // something other than black is drawn
  bool red = false;     // in the current entry's red
  bool yellow = false;  // in the other entries' yellow
};
GridCellShown GridCell(int row, int column);
// The cells as a picture: '.' empty, 'R' red text, 'Y' yellow text, row by row ("...." "/" ...).
std::string GridShown();
// The text line holds something other than black.
bool TextLineLit();
