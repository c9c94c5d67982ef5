// SPDX-License-Identifier: GPL-3.0-or-later
// What the decks' displays show, read back from the window's pixels: the
// information view's three lines, the turning reels, the progress bar, the
// lamps and the record button's face. Bitmaps are compared with their own
// pixels, so the checks hold whatever the artwork looks like.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "rack/command_ids.h"
#include "shell/timer_tick.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/deck_display.h"
#include "wave/wave_commands.h"

namespace {

// The check for a null bitmap is an EXPECT because ASSERT needs a function returning void. The
// previous bitmap is selected back before the cleanup, since GDI does not delete a bitmap that is
// still selected into a device context.
ColorRef BitmapPixel(unsigned id, int x, int y) {
  GdiHandle bitmap = LoadBitmap(id);
  EXPECT_NE(bitmap, nullptr) << id;
  DcHandle dc = CreateCompatibleDC(nullptr);
  GdiHandle previous = SelectObject(dc, bitmap);
  const ColorRef c = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return c;
}

// True when the window shows the bitmap's columns [x0, x0 + width) at (left, top).
bool ShowsBitmap(unsigned id, int left, int top, int x0, int width, int height) {
  // Rows are read from the top of the bitmap and columns from x0, so a reel cut off at a window
  // edge can be compared by its visible part. The first differing pixel ends the search.
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      if (WindowPixel(left + x, top + y) != BitmapPixel(id, x0 + x, y)) {
        return false;
      }
    }
  }
  return true;
}

// Loose limits, so that text pixels need not have the exact pen colour. Blue below 60 here and
// above 120 in Cyanish keeps one pixel from passing both.
bool Yellowish(ColorRef c) { return RedOf(c) > 120 && GreenOf(c) > 120 && BlueOf(c) < 60; }
bool Cyanish(ColorRef c) { return RedOf(c) < 60 && GreenOf(c) > 120 && BlueOf(c) > 120; }
bool Black(ColorRef c) { return c == Rgb(0, 0, 0); }

// The count is of pixels, not columns. With no match first stays at 1 << 30 and last at -1, so
// check count before using the two edges.
struct Span {
  int count = 0;
  int first = 1 << 30;
  int last = -1;
};

// The columns of a client rectangle whose pixels pass the test.
template <typename Test>
Span ColumnsOf(int left, int top, int right, int bottom, Test test) {
  Span span;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      if (test(WindowPixel(x, y))) {
        ++span.count;
        span.first = std::min(span.first, x);
        span.last = std::max(span.last, x);
      }
    }
  }
  return span;
}

// A deck's rectangles have x in client coordinates but y relative to the wave panel, so the
// panel's top is added to y. Counting the pixels that are not black and wanting none covers the
// full area.
bool AllBlack(const DeckRect& r) {
  return ColumnsOf(r.x, Rack.top[RackPanel::Wave] + r.y, r.x + r.width, Rack.top[RackPanel::Wave] + r.y + r.height,
                   [](ColorRef c) { return !Black(c); })
             .count == 0;
}

TEST(DeckTexts, FollowTheDisplaysFormats) {
  struct Case {
    int channels, rate, bits, lengthMs;
    const char* format;
    const char* length;
  };
  // The rate is shown in KHz with three decimals, padded to six characters, which is where the
  // second space before 8.000 comes from. Minutes do not roll over into hours: 4500000 ms is 75:00
  // and 10800000 ms is 180:00.
  const Case cases[] = {
      {2, 44100, 16, 187250, "Stereo 44.100KHz 16-bits", "03:07.250"},
      {1, 11025, 8, 1000, "Mono 11.025KHz 8-bits", "00:01.000"},
      {1, 8000, 8, 4500000, "Mono  8.000KHz 8-bits", "75:00.000"},
      {2, 48000, 24, 10800000, "Stereo 48.000KHz 24-bits", "180:00.000"},
      {0, 0, 0, 0, "Mono  0.000KHz 0-bits", "00:00.000"},  // every query failed
  };
  for (const Case& c : cases) {
    WaveDeck deck = Wave.tape1;
    deck.channels = c.channels;
    deck.samplesPerSecond = c.rate;
    deck.bitsPerSample = c.bits;
    deck.lengthMs = c.lengthMs;
    deck.lengthMinutes = c.lengthMs / 60000;
    deck.lengthSeconds = c.lengthMs / 1000 % 60;
    deck.lengthMillis = c.lengthMs % 1000;
    EXPECT_EQ(DeckFormatText(deck), c.format);
    EXPECT_EQ(DeckLengthText(deck), c.length);
  }
  EXPECT_EQ(DeckPositionText(1, 5), "01:05");
  EXPECT_EQ(DeckPositionText(90, 0), "90:00");
}

TEST(DeckProgressBar, GrowsWithThePositionInIntegerSteps) {
  struct Case {
    int lengthMs;
    unsigned position;
    DeckState state;
    int filled;  // pixels of the 113
  };
  // The filled width is 113 * position / length, rounded down: 113 * 3000 / 10000 = 33.9 gives 33.
  // In the row of a day 113 * 86399999 is about 9.8 billion, too large for 32 bits, so the product
  // needs a wider type. A position past the end is held at 113, and a length of 0 gives 0 instead
  // of a division.
  const Case cases[] = {
      {10000, 0, Playing, 0},
      {10000, 5000, Playing, 56},
      {10000, 10000, Stopped, 113},
      {10000, 3000, Playing, 33},
      {10800000, 5400000, Playing, 56},    // three hours, halfway
      {86400000, 86399999, Playing, 112},  // a day: no overflow
      {10000, 20000, Playing, 113},        // a file that shrank under the deck
      {0, 500, Playing, 0},
      {10000, 5000, Recording, 0},
  };
  for (const Case& c : cases) {
    WaveDeck deck = Wave.tape1;
    deck.lengthMs = c.lengthMs;
    deck.state = c.state;
    // The function returns an x coordinate in the window, so the bar's own left edge is subtracted
    // to get the width.
    EXPECT_EQ(ProgressBarFillEdge(deck, c.position) - deck.progressBar.x, c.filled) << c.lengthMs << " " << c.position;
  }
}

using DeckDisplay = ScriptedDecks;

TEST_F(DeckDisplay, TheBarShowsThePlayedPartCyanAndTheRestBlackOrRed) {
  Load(Wave.tape1, "/a/one.wav", 2, 44100, 16, 10000);
  const DeckRect& bar = Wave.tape1.progressBar;
  const int y = Rack.top[RackPanel::Wave] + bar.y + 1;
  for (const unsigned position : {0u, 5000u, 10000u}) {
    DrawProgressBar(Wave.tape1, position);
    const int edge = ProgressBarFillEdge(Wave.tape1, position);
    // The edge is exclusive: the pixel at the edge is already black. At position 0 the whole bar
    // is therefore black, and at the full length it is cyan to its end.
    for (int x = bar.x; x < bar.x + bar.width; ++x) {
      EXPECT_EQ(WindowPixel(x, y), x < edge ? Rgb(0, 255, 255) : Rgb(0, 0, 0)) << position << " at " << x;
    }
  }
  Load(Wave.tape2, "/a/UNTITLED.WAV");
  // Set after Load, which leaves the deck Stopped. While recording, the bar is red over its full
  // width, whatever position is passed.
  Wave.tape2.state = Recording;
  DrawProgressBar(Wave.tape2, 4000);
  const DeckRect& red = Wave.tape2.progressBar;
  for (int x = red.x; x < red.x + red.width; ++x) {
    EXPECT_EQ(WindowPixel(x, Rack.top[RackPanel::Wave] + red.y), Rgb(255, 0, 0)) << x;
  }
}

TEST_F(DeckDisplay, TheInformationViewShowsThreeLinesTowardsTheOuterEdge) {
  for (WaveDeck* deck : {&Wave.tape1, &Wave.tape2}) {
    Load(*deck, "/music/TAKE01.WAV", 2, 44100, 16, 187250);
    ScriptPosition(deck->alias, 65000);
    Command(deck->deckNumber == 1 ? kTape1Info : kTape2Info);
    ASSERT_EQ(deck->showInfo, 1);
    // Left, right, middle and top of the deck's window in client coordinates. The three text lines
    // are 14 pixels high each and start at t, t + 14 and t + 28, so the text ends at t + 42.
    const int l = deck->window.x;
    const int r = l + deck->window.width;
    const int m = l + deck->window.width / 2;
    const int t = Rack.top[RackPanel::Wave] + deck->window.y;
    const bool first = deck->deckNumber == 1;
    const Span name = ColumnsOf(l, t, r, t + 14, Yellowish);
    const Span format = ColumnsOf(l, t + 14, r, t + 28, Yellowish);
    // Asserted before the edges are used: an empty span has a huge first and a last of -1, which
    // would make the comparisons below meaningless.
    ASSERT_GT(name.count, 20);
    ASSERT_GT(format.count, 20);
    // tape1 writes from its left edge, tape2 up to its right edge.
    if (first) {
      EXPECT_LE(name.first, l + 2);
      EXPECT_LT(name.last, r - 10);
    } else {
      EXPECT_GE(name.last, r - 3);
      EXPECT_GT(name.first, l + 10);
    }
    // Line 3: the yellow length on the outer half, the cyan position on the inner.
    const int outerLeft = first ? l : m;
    const int innerLeft = first ? m : l;
    const Span length = ColumnsOf(outerLeft, t + 28, outerLeft + (m - l), t + 42, Yellowish);
    const Span position = ColumnsOf(innerLeft, t + 28, innerLeft + (m - l), t + 42, Cyanish);
    EXPECT_GT(length.count, 20);
    EXPECT_GT(position.count, 10);
    // Counting each colour in the wrong half as well catches a length or position that spills over
    // the middle, which the two counts above would let pass.
    EXPECT_EQ(ColumnsOf(outerLeft, t + 28, outerLeft + (m - l), t + 42, Cyanish).count, 0);
    EXPECT_EQ(ColumnsOf(innerLeft, t + 28, innerLeft + (m - l), t + 42, Yellowish).count, 0);
    if (first) {
      EXPECT_GE(position.last, r - 3);
    } else {
      EXPECT_LE(position.first, l + 2);
    }
    // Back to the picture view: the text is wiped before the reels come.
    Command(deck->deckNumber == 1 ? kTape1Display : kTape2Display);
    EXPECT_EQ(ColumnsOf(l, t, r, t + 42, Yellowish).count, 0);
  }
}

TEST_F(DeckDisplay, TheReelsOfAPlayingDeckTurnAtEachTickAndTheOthersStandStill) {
  Load(Wave.tape1, "/a/one.wav");
  Load(Wave.tape2, "/a/two.wav");
  Command(kTape1Label);
  Command(kWavePlay);
  const WaveDeck& deck = Wave.tape1;
  const int l = deck.window.x;
  const int t = Rack.top[RackPanel::Wave] + deck.window.y;
  // Taken before the first tick, so that the comparison after the loop shows that tape2's picture
  // stayed untouched while tape1's reels turned.
  const std::vector<ColorRef> tape2Before =
      WindowPixels(Wave.tape2.window.x, t, Wave.tape2.window.width, Wave.tape2.window.height);
  // Empty at first, so the first tick's comparison passes by itself; from the second tick on it
  // demands that the picture differs from that of the tick before.
  std::vector<ColorRef> previous;
  for (int tick = 0; tick < 5; ++tick) {
    RackTimerProc(Rack.mainWindow, 0, 0, 0);
    // Read after the tick, which may have moved ReelFrame on. The reel is 59 pixels wide, so
    // columns 29 to 58 are its right half, the part seen at the window's left edge.
    const unsigned frame = 247 + static_cast<unsigned>(Wave.ReelFrame);
    // Half a reel at the left edge, a whole one right of the middle.
    EXPECT_TRUE(ShowsBitmap(frame, l, t, 29, 30, 43)) << tick;
    EXPECT_TRUE(ShowsBitmap(frame, l + 52, t, 0, 59, 43)) << tick;
    const std::vector<ColorRef> now = WindowPixels(l, t, deck.window.width, deck.window.height);
    EXPECT_NE(now, previous) << tick;
    previous = now;
  }
  EXPECT_EQ(WindowPixels(Wave.tape2.window.x, t, Wave.tape2.window.width, Wave.tape2.window.height), tape2Before);
  // Stopped, the reels stand.
  Command(kWaveStop);
  const std::vector<ColorRef> stopped = WindowPixels(l, t, deck.window.width, deck.window.height);
  RackTimerProc(Rack.mainWindow, 0, 0, 0);
  EXPECT_EQ(WindowPixels(l, t, deck.window.width, deck.window.height), stopped);
}

TEST_F(DeckDisplay, Tape2ShowsTheMirrorImage) {
  Load(Wave.tape2, "/a/two.wav");
  Command(kWavePlay);
  RackTimerProc(Rack.mainWindow, 0, 0, 0);
  const WaveDeck& deck = Wave.tape2;
  const unsigned frame = 247 + static_cast<unsigned>(Wave.ReelFrame);
  const int t = Rack.top[RackPanel::Wave] + deck.window.y;
  EXPECT_TRUE(ShowsBitmap(frame, deck.window.x + 15, t, 0, 59, 43));
  // The cut reel now sits at the right edge and shows columns 0 to 29, its left half, where tape1
  // shows the right half at its left edge.
  EXPECT_TRUE(ShowsBitmap(frame, deck.window.x + deck.window.width - 30, t, 0, 30, 43));
}

TEST_F(DeckDisplay, TheSelectedDecksLampIsLitAndACuedRecordingBlinks) {
  const int y = Rack.top[RackPanel::Wave] + 117;
  // Lamps are 9 by 5 pixels; tape1's is at x 112 and tape2's at x 408. Bitmap 187 is the lit face,
  // 188 the dark one, and 259 the one that blinks on tape2 while a recording is cued.
  auto lampShows = [&](int x, unsigned bitmap) { return ShowsBitmap(bitmap, x, y, 0, 9, 5); };
  EXPECT_TRUE(lampShows(112, 187));
  EXPECT_TRUE(lampShows(408, 188));
  Command(kTape2Label);
  EXPECT_TRUE(lampShows(112, 188));
  EXPECT_TRUE(lampShows(408, 187));
  Command(kTape1Label);
  Wave.RecordStandby = 1;
  SendMessage(Rack.mainWindow, WM_TIMER, kLampBlinkTimerId, 0);
  // The phase in which the blink starts is left open. Whatever the first timer message shows is
  // remembered, and the next two must alternate from there, while tape1's lamp stays lit as the
  // selected one.
  const bool redFirst = lampShows(408, 259);
  EXPECT_TRUE(redFirst || lampShows(408, 188));
  SendMessage(Rack.mainWindow, WM_TIMER, kLampBlinkTimerId, 0);
  EXPECT_TRUE(redFirst ? lampShows(408, 188) : lampShows(408, 259));
  SendMessage(Rack.mainWindow, WM_TIMER, kLampBlinkTimerId, 0);
  EXPECT_TRUE(redFirst ? lampShows(408, 259) : lampShows(408, 188));
  EXPECT_TRUE(lampShows(112, 187));
}

TEST_F(DeckDisplay, TheRecordButtonKeepsItsLitFaceThroughRepaints) {
  // The flag is set without drawing, so the lit face can only come from the repaint. The second
  // half goes the other way and draws the button directly, without a repaint.
  Wave.RecordLit = 1;
  InvalidateRect(Rack.mainWindow, nullptr, false);
  Settle();
  EXPECT_TRUE(ShowsBitmap(260, 463, Rack.top[RackPanel::Wave] + 119, 0, 26, 27));
  Wave.RecordLit = 0;
  DrawRecordButton();
  EXPECT_TRUE(ShowsBitmap(171, 463, Rack.top[RackPanel::Wave] + 119, 0, 26, 27));
}

TEST_F(DeckDisplay, CloseAndAnEmptyDecksViewSwitchLeaveItBlack) {
  Load(Wave.tape1, "/a/one.wav");
  Command(kWavePlay);
  ScriptPosition("tape1", 5000);
  RackTimerProc(Rack.mainWindow, 0, 0, 0);
  // Something must be on show first, or the checks for black after the close would pass on a
  // display that was never drawn. Hence the play, the scripted position and the tick before.
  ASSERT_FALSE(AllBlack(Wave.tape1.window));
  ASSERT_FALSE(AllBlack(Wave.tape1.progressBar));
  Command(kTape1Close);
  EXPECT_TRUE(AllBlack(Wave.tape1.window));
  EXPECT_TRUE(AllBlack(Wave.tape1.progressBar));
  Command(kTape1Info);
  EXPECT_TRUE(AllBlack(Wave.tape1.window));
  // A repaint of the rack draws nothing there either.
  InvalidateRect(Rack.mainWindow, nullptr, false);
  Settle();
  EXPECT_TRUE(AllBlack(Wave.tape1.window));
}

TEST_F(DeckDisplay, ARepaintDrawsTheLiveParts) {
  Load(Wave.tape2, "/music/TAKE01.WAV", 2, 44100, 16, 187250);
  Command(kTape2Info);
  ScriptPosition("tape2", 50000);
  InvalidateRect(Rack.mainWindow, nullptr, false);
  Settle();
  const DeckRect& w = Wave.tape2.window;
  const int t = Rack.top[RackPanel::Wave] + w.y;
  EXPECT_GT(ColumnsOf(w.x, t, w.x + w.width, t + 14, Yellowish).count, 20);
  const DeckRect& bar = Wave.tape2.progressBar;
  // At 50000 of 187250 ms the fill is 113 * 50000 / 187250 = 30 pixels, so column 10 lies well
  // inside the cyan part.
  EXPECT_EQ(WindowPixel(bar.x + 10, Rack.top[RackPanel::Wave] + bar.y), Rgb(0, 255, 255));
  // Loading tape2 selected it, so its lamp has to show the lit face after the repaint as well.
  EXPECT_TRUE(ShowsBitmap(187, 408, Rack.top[RackPanel::Wave] + 117, 0, 9, 5));
}

}  // namespace
