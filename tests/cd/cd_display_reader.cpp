// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cd/cd_display_reader.h"

#include <initializer_list>
#include <utility>

#include "cd/cd_display.h"
#include "platform/window/gdi.h"
#include "rack/rack_state.h"

namespace {

using G = CdDisplayGeometry;

// The window shows bitmap id at (x, y) with every pixel of it.
bool Shows(unsigned id, int x, int y) {
  GdiHandle bitmap = LoadBitmap(id);
  // An id without a bitmap counts as not shown, so the caller goes on to its next choice.
  if (bitmap == nullptr) {
    return false;
  }
  int width = 0, height = 0;
  GetBitmapSize(bitmap, &width, &height);
  DcHandle screen = GetDC(nullptr);
  // The memory DC makes the bitmap readable through the same GetPixel as the window. The screen DC
  // serves only to create it and can go back at once.
  DcHandle memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  GdiHandle previous = SelectObject(memory, bitmap);
  DcHandle window = GetDC(Rack.mainWindow);
  bool same = true;
  // The flag sits in both loop conditions, so the first differing pixel ends the whole comparison.
  for (int j = 0; j < height && same; ++j) {
    for (int i = 0; i < width && same; ++i) {
      same = GetPixel(memory, i, j) == GetPixel(window, x + i, y + j);
    }
  }
  ReleaseDC(Rack.mainWindow, window);
  // The bitmap has to leave the memory DC before it is deleted, as GDI does not delete a bitmap
  // that is still selected.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return same;
}

std::string Which(std::initializer_list<std::pair<unsigned, const char*>> choices, int x, int y) {
  // The first match wins, so the order of the choices matters should two bitmaps have the same
  // pixels.
  for (const auto& [id, name] : choices) {
    if (Shows(id, x, y)) {
      return name;
    }
  }
  return "?";
}

char LedPlace(int place) {
  const int x = G::kLedX[place];
  const int y = Rack.top[RackPanel::Cd] + G::kLedY;
  if (Shows(kLedDashBitmap, x, y)) {
    return '-';
  }
  // The digits' bitmap ids run on from that of 0, so a match at kLedDigitBitmap + 7 gives '7'.
  for (unsigned digit = 0; digit < 10; ++digit) {
    if (Shows(kLedDigitBitmap + digit, x, y)) {
      return static_cast<char>('0' + digit);
    }
  }
  return '?';
}

}  // namespace

std::string LedShown() {
  std::string led;
  // Only the six places are read from the window. The blank and the colon are put in here, so
  // places reading 0, 1, 0, 0, 0, 0 give "01 00:00".
  for (int place = 0; place < 6; ++place) {
    led += LedPlace(place);
    if (place == 1) led += ' ';
    if (place == 3) led += ':';
  }
  return led;
}

std::string PlayStateShown() {
  return Which({{kPlayingBitmap, "playing"}, {kPausedBitmap, "paused"}, {kPlayStateBlankBitmap, "blank"}},
               G::kPlayStateX, Rack.top[RackPanel::Cd] + G::kPlayStateY);
}

std::string PlayModeShown() {
  return Which({{kNormalModeBitmap, "normal"}, {kRandomModeBitmap, "random"}, {kProgramModeBitmap, "program"}},
               G::kPlayModeX, Rack.top[RackPanel::Cd] + G::kPlayModeY);
}

std::string RepeatShown() {
  return Which({{kRepeatOffBitmap, "off"}, {kRepeatOneBitmap, "one"}, {kRepeatAllBitmap, "all"}}, G::kRepeatX,
               Rack.top[RackPanel::Cd] + G::kRepeatY);
}

GridCellShown GridCell(int row, int column) {
  GridCellShown cell;
  // Row and column count from 0, and the panel's top turns the panel's y into the window's.
  const int left = G::kGridX + G::kGridPitch * column;
  const int top = Rack.top[RackPanel::Cd] + G::kGridY + G::kGridPitch * row;
  DcHandle window = GetDC(Rack.mainWindow);
  for (int y = top; y < top + G::kGridCell; ++y) {
    for (int x = left; x < left + G::kGridCell; ++x) {
      const ColorRef c = GetPixel(window, x, y);
      if (c != Rgb(0, 0, 0)) cell.text = true;
      // Anti-aliased edges blend with black; the hue tells the colour.
      if (RedOf(c) > 128 && GreenOf(c) < 64) cell.red = true;
      // Green above 128 rules out the red test, so one pixel cannot set both colours. Green from
      // 64 to 128 sets neither and leaves the cell with text alone.
      if (RedOf(c) > 128 && GreenOf(c) > 128 && BlueOf(c) < 64) cell.yellow = true;
    }
  }
  ReleaseDC(Rack.mainWindow, window);
  return cell;
}

std::string GridShown() {
  std::string grid;
  for (int row = 0; row < 4; ++row) {
    if (row > 0) grid += '/';
    for (int column = 0; column < 4; ++column) {
      const GridCellShown cell = GridCell(row, column);
      // Red is asked before yellow, so a cell holding both reads 'R'. Text in neither colour reads
      // '?'.
      grid += !cell.text ? '.' : cell.red ? 'R' : cell.yellow ? 'Y' : '?';
    }
  }
  return grid;
}

bool TextLineLit() {
  DcHandle window = GetDC(Rack.mainWindow);
  bool lit = false;
  // The right and bottom bounds are exclusive, and one lit pixel is enough to stop.
  for (int y = Rack.top[RackPanel::Cd] + G::kTextTop; y < Rack.top[RackPanel::Cd] + G::kTextBottom && !lit; ++y) {
    for (int x = G::kTextLeft; x < G::kTextRight && !lit; ++x) {
      lit = GetPixel(window, x, y) != Rgb(0, 0, 0);
    }
  }
  ReleaseDC(Rack.mainWindow, window);
  return lit;
}
