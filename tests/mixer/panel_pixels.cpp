// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mixer/panel_pixels.h"

#include <sstream>

#include "rack/rack_state.h"

namespace {

// Compares the rack window's pixels with the bitmaps in the resources and reports the first
// mismatch with its place and colours. The bar check turns a channel, side and level into sixteen
// bitmap comparisons, using a table of places and bitmap ids per channel. The marker check works
// pixel by pixel, with the scale's bitmap as the background. Bitmaps are loaded anew for each
// check and freed afterwards, so the helpers keep no state between calls.
struct BarPlace {
  int barX;
  int rightBarDx;
  int segmentWidth;
  unsigned lit, dark, muted;
};

// The places and bitmaps of the six channels' bars, as the panel is printed.
const BarPlace kBars[] = {
    {89, 18, 13, 201, 202, 203}, {136, 12, 9, 204, 205, 206}, {172, 12, 9, 204, 205, 206},
    {208, 12, 9, 204, 205, 206}, {244, 12, 9, 204, 205, 206}, {285, 0, 9, 204, 205, 206},
};

constexpr int kBarTop = 22;
// Segment i starts at row 22 + 4 * i, so the last one covers rows 82 and 83. Two rows between
// neighbouring segments are not checked.
constexpr int kPitch = 4;
constexpr int kSegmentHeight = 2;
constexpr ColorRef kCyan = Rgb(0, 255, 255);

}  // namespace

ColorRef WindowPixel(int x, int y) {
  DcHandle dc = GetDC(Rack.mainWindow);
  const ColorRef c = GetPixel(dc, x, y);
  ReleaseDC(Rack.mainWindow, dc);
  return c;
}

// Stops at the first bitmap that fails to load, so the message names one id even if several are
// missing.
std::string MissingBitmaps(std::initializer_list<unsigned> ids) {
  for (unsigned id : ids) {
    GdiHandle bitmap = LoadBitmap(id);
    if (bitmap == nullptr) {
      return "skin bitmap " + std::to_string(id) + " is not in the resources";
    }
    DeleteObject(bitmap);
  }
  return "";
}

ColorRef BitmapPixel(unsigned id, int x, int y) {
  GdiHandle bitmap = LoadBitmap(id);
  if (bitmap == nullptr) {
    return CLR_INVALID;
  }
  DcHandle screen = GetDC(nullptr);
  DcHandle memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  GdiHandle previous = SelectObject(memory, bitmap);
  const ColorRef c = GetPixel(memory, x, y);
  // GDI does not delete a bitmap while it is selected into a device context, so the previous one
  // goes back in first.
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return c;
}

::testing::AssertionResult WindowShows(unsigned id, int x, int y, int width, int height) {
  GdiHandle bitmap = LoadBitmap(id);
  if (bitmap == nullptr) {
    return ::testing::AssertionFailure() << "bitmap " << id << " is missing";
  }
  DcHandle screen = GetDC(nullptr);
  DcHandle memory = CreateCompatibleDC(screen);
  ReleaseDC(nullptr, screen);
  GdiHandle previous = SelectObject(memory, bitmap);
  DcHandle window = GetDC(Rack.mainWindow);
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  // Both loops end at the first difference but do not return, so that the clean-up below still
  // runs.
  for (int j = 0; j < height && result; ++j) {
    for (int i = 0; i < width && result; ++i) {
      const ColorRef want = GetPixel(memory, i, j);
      const ColorRef got = GetPixel(window, x + i, y + j);
      if (want != got) {
        result = ::testing::AssertionFailure()
                 << "bitmap " << id << " at (" << x << ", " << y << "): pixel (" << x + i << ", " << y + j << ") is "
                 << std::hex << got << ", the bitmap has " << want;
      }
    }
  }
  ReleaseDC(Rack.mainWindow, window);
  SelectObject(memory, previous);
  DeleteDC(memory);
  DeleteObject(bitmap);
  return result;
}

::testing::AssertionResult BitmapsDiffer(unsigned a, unsigned b) {
  int width = 0;
  int height = 0;
  GdiHandle bitmap = LoadBitmap(a);
  if (bitmap == nullptr || !GetBitmapSize(bitmap, &width, &height)) {
    return ::testing::AssertionFailure() << "bitmap " << a << " is missing";
  }
  DeleteObject(bitmap);
  // Each BitmapPixel call loads its bitmap again, so two equal bitmaps cost two loads per pixel;
  // different ones stop at the first difference.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (BitmapPixel(a, x, y) != BitmapPixel(b, x, y)) {
        return ::testing::AssertionSuccess();
      }
    }
  }
  return ::testing::AssertionFailure() << "bitmaps " << a << " and " << b << " look the same";
}

void BlackOut(int x, int y, int width, int height) {
  DcHandle dc = GetDC(Rack.mainWindow);
  // BLACKNESS uses no source, hence the null source context.
  BitBlt(dc, x, y, width, height, nullptr, 0, 0, BLACKNESS);
  ReleaseDC(Rack.mainWindow, dc);
}

::testing::AssertionResult BarShows(int channel, bool rightBar, int lit, bool muted) {
  const BarPlace& bar = kBars[channel];
  // The last channel has an offset of 0, so its right bar is the same place as its left.
  const int x = bar.barX + (rightBar ? bar.rightBarDx : 0);
  for (int i = 0; i < 16; ++i) {
    // With three lit, segments 0 to 12 are dark and 13 to 15, from row 74 down, are lit or muted.
    // Muting changes only the lit ones, so an empty bar looks the same either way.
    const unsigned want = i < 16 - lit ? bar.dark : muted ? bar.muted : bar.lit;
    ::testing::AssertionResult shown = WindowShows(want, x, kBarTop + i * kPitch, bar.segmentWidth, kSegmentHeight);
    if (!shown) {
      return ::testing::AssertionFailure()
             << "channel " << channel << (rightBar ? " right" : " left") << " bar, " << lit << " lit"
             << (muted ? " muted" : "") << ", segment " << i << ": " << shown.message();
    }
  }
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult MarkerAt(int x) {
  // Without the scale's bitmap only the marker's own column can be checked.
  const bool scale = MissingBitmaps({231}).empty();
  // The scale covers columns 432 to 477; without its bitmap the loop shrinks to column x alone,
  // where cyan is expected and bitmap 231 is not read.
  for (int column = scale ? 432 : x; column < (scale ? 478 : x + 1); ++column) {
    for (int row = 42; row < 48; ++row) {
      const ColorRef got = WindowPixel(column, row);
      // The scale's top left corner is at (432, 41), so window row 42 is bitmap row 1.
      const ColorRef want = column == x ? kCyan : BitmapPixel(231, column - 432, row - 41);
      if (got != want) {
        return ::testing::AssertionFailure() << "marker at " << x << ": pixel (" << column << ", " << row << ") is "
                                             << std::hex << got << ", expected " << want;
      }
    }
  }
  // Rows 41 and 48 are the scale's first and last rows, 0 and 7 in the bitmap, and must show
  // through above and below the marker.
  if (scale &&
      (WindowPixel(x, 41) != BitmapPixel(231, x - 432, 0) || WindowPixel(x, 48) != BitmapPixel(231, x - 432, 7))) {
    return ::testing::AssertionFailure() << "the marker at " << x << " is taller than rows 42 to 47";
  }
  return ::testing::AssertionSuccess();
}
