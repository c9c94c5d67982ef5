// SPDX-License-Identifier: GPL-3.0-or-later
// What the deck's display shows: the information view's name, length,
// position and progress bar in their colours and places; the picture view's
// keyboard, still or moving; what Close leaves. The bitmaps' own pixels are
// the reference, so the checks hold whatever the artwork looks like.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/midi/midi_rack.h"
#include "tests/support/fake_media_control.h"

namespace {

// Places on the panel, y from its top.
constexpr int kBackgroundX = 73, kBackgroundY = 9, kBackgroundWidth = 235, kBackgroundHeight = 35;
constexpr int kKeyboardX = 86, kKeyboardY = 18, kKeyboardWidth = 34, kKeyboardHeight = 17;
constexpr int kBarLeft = 194, kBarTop = 17, kBarWidth = 102, kBarHeight = 5;

struct Span {
  int first = -1;
  int last = -1;
};

class MidiDisplay : public MidiRack {
 protected:
  void SetUp() override {
    MidiRack::SetUp();
    StartRack();
    mci.deviceIds["mymidi"] = 7;
  }

  // The information view, as the display area's click gives it.
  static void ShowInfo() {
    Command(kMidiDisplay);
    ASSERT_EQ(Midi.showInfo, 1);
  }

  void Load(const std::string& path, int lengthMs, int positionMs) {
    mci.replies["status mymidi length"] = std::to_string(lengthMs);
    SetPosition(positionMs);
    OpenInDialog(path);
  }
  void SetPosition(int ms) { mci.replies["status mymidi position"] = std::to_string(ms); }

  // The columns of a band of rows that hold text in ink c.
  static Span Columns(int left, int right, int top, int bottom, ColorRef c) {
    Span span;
    for (int x = left; x < right; ++x) {
      if (AnyTinted(x, top, 1, bottom - top, c)) {
        if (span.first < 0) span.first = x;
        span.last = x;
      }
    }
    return span;
  }

  static bool ShowsKeyboard(unsigned id) {
    return ShowsBitmap(id, kKeyboardX, kKeyboardY, 0, 0, kKeyboardWidth, kKeyboardHeight);
  }

  FakeMediaControl mci;
};

TEST_F(MidiDisplay, TheInformationViewShowsNameLengthPositionAndBar) {
  ShowInfo();
  Load("/music/Song.mid", 3723000, 1861500);

  // Everything outside the lines is the information background.
  EXPECT_TRUE(ShowsBitmap(235, kBackgroundX, kBackgroundY, 0, 0, kBackgroundWidth, 4));
  // Name and length in yellow, each centred on x 135 in its line of the left half.
  for (int top : {13, 26}) {
    const Span text = Columns(80, 190, top, top + 13, kYellow);
    ASSERT_GE(text.first, 80) << top;
    EXPECT_LE(std::abs((text.first + text.last) - 2 * 135), 3) << top;
    EXPECT_FALSE(AnyTinted(80, top, 110, 13, kCyan)) << top;
  }
  // The position in cyan on the right half's second line, centred on 245.
  const Span position = Columns(190, 301, 26, 39, kCyan);
  ASSERT_GE(position.first, 190);
  EXPECT_LE(std::abs((position.first + position.last) - 2 * 245), 3);
  EXPECT_FALSE(AnyTinted(190, 26, 111, 13, kYellow));
  // Half the length: half the bar filled, inside its cyan frame.
  EXPECT_TRUE(AllOf(kBarLeft - 1, kBarTop - 1, kBarWidth + 2, 1, kCyan));
  EXPECT_TRUE(AllOf(kBarLeft - 1, kBarTop + kBarHeight, kBarWidth + 2, 1, kCyan));
  EXPECT_TRUE(AllOf(kBarLeft - 1, kBarTop, 1, kBarHeight, kCyan));
  EXPECT_TRUE(AllOf(kBarLeft + kBarWidth, kBarTop, 1, kBarHeight, kCyan));
  EXPECT_TRUE(AllOf(kBarLeft, kBarTop, 51, kBarHeight, kCyan));
  EXPECT_TRUE(AllOf(kBarLeft + 51, kBarTop, 51, kBarHeight, kBlack));
}

// The same text drawn twice must give the same pixels; a different time must not.
TEST_F(MidiDisplay, ThePositionTextFollowsThePosition) {
  ShowInfo();
  Load("/music/Song.mid", 7200000, 0);
  const auto snapshot = [] {
    std::vector<ColorRef> pixels;
    for (int y = 26; y < 39; ++y)
      for (int x = 190; x < 301; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  const std::vector<ColorRef> zero = snapshot();
  Midi.state = Playing;
  SetPosition(3599999);  // 00:59:59
  Tick();
  const std::vector<ColorRef> later = snapshot();
  EXPECT_NE(later, zero);
  SetPosition(0);
  Tick();
  EXPECT_EQ(snapshot(), zero);
  // An empty bar at the start; a full one at the end.
  EXPECT_TRUE(AllOf(kBarLeft, kBarTop, kBarWidth, kBarHeight, kBlack));
  SetPosition(7200000);
  Tick();
  EXPECT_TRUE(AllOf(kBarLeft, kBarTop, kBarWidth, kBarHeight, kCyan));
}

TEST_F(MidiDisplay, AFileWithoutLengthShowsAnEmptyBar) {
  ShowInfo();
  Load("/music/empty.mid", 0, 500);
  EXPECT_TRUE(AllOf(kBarLeft, kBarTop, kBarWidth, kBarHeight, kBlack));
  EXPECT_TRUE(AllOf(kBarLeft - 1, kBarTop - 1, kBarWidth + 2, 1, kCyan));
}

// Two names that differ only past what the line can show look the same.
TEST_F(MidiDisplay, ANameTooWideForItsLineShowsItsBeginning) {
  ShowInfo();
  const auto nameLine = [] {
    std::vector<ColorRef> pixels;
    for (int y = 13; y < 26; ++y)
      for (int x = 80; x < 190; ++x) pixels.push_back(Pixel(x, y));
    return pixels;
  };
  const std::string start = "/music/" + std::string(30, 'W');
  Load(start + "ending one.mid", 1000, 0);
  const std::vector<ColorRef> one = nameLine();
  Load(start + "another, longer ending.rmi", 1000, 0);
  EXPECT_EQ(nameLine(), one);
  EXPECT_EQ(Columns(80, 190, 13, 26, kYellow).first, 80);
}

TEST_F(MidiDisplay, ThePictureViewMovesTheKeyboardOnlyWhilePlaying) {
  Load("/music/Song.mid", 60000, 0);
  EXPECT_TRUE(ShowsBitmap(236, kBackgroundX, kBackgroundY, 0, 0, kBackgroundWidth, 9));
  EXPECT_TRUE(ShowsKeyboard(237));

  Command(kMidiPlay);
  for (unsigned frame : {238u, 239u, 240u, 241u, 242u, 243u, 244u, 238u}) {
    Tick();
    EXPECT_TRUE(ShowsKeyboard(frame)) << frame;
  }
  // Paused: the tick leaves the keyboard where it stands.
  Command(kMidiPause);
  Tick();
  EXPECT_TRUE(ShowsKeyboard(238));
  Command(kMidiStop);
  EXPECT_TRUE(ShowsKeyboard(237));
  // No text in the picture view.
  EXPECT_FALSE(AnyTinted(kBackgroundX, kBackgroundY, kBackgroundWidth, kBackgroundHeight, kYellow));
}

TEST_F(MidiDisplay, TogglingTheViewRedrawsTheWholeDisplay) {
  Load("/music/Song.mid", 60000, 30000);
  Command(kMidiDisplay);
  EXPECT_EQ(Midi.showInfo, 1);
  EXPECT_TRUE(AnyTinted(80, 13, 110, 13, kYellow));
  EXPECT_TRUE(AllOf(kBarLeft, kBarTop, 51, kBarHeight, kCyan));
  Command(kMidiInfo);
  EXPECT_EQ(Midi.showInfo, 0);
  EXPECT_TRUE(ShowsBitmap(236, kBackgroundX, kBackgroundY, 0, 0, kBackgroundWidth, 9));
  EXPECT_TRUE(ShowsKeyboard(237));
  EXPECT_FALSE(AnyTinted(kBackgroundX, kBackgroundY, kBackgroundWidth, kBackgroundHeight, kYellow));
}

TEST_F(MidiDisplay, CloseLeavesTheBackgroundOfTheViewAndNoText) {
  for (int info : {0, 1}) {
    if (Midi.showInfo != info) Command(kMidiDisplay);
    Load("/music/Song.mid", 60000, 30000);
    Command(kMidiClose);
    EXPECT_TRUE(
        ShowsBitmap(info == 1 ? 235 : 236, kBackgroundX, kBackgroundY, 0, 0, kBackgroundWidth, kBackgroundHeight))
        << info;
  }
}

TEST_F(MidiDisplay, APaintRedrawsTheDisplay) {
  ShowInfo();
  Load("/music/Song.mid", 60000, 30000);
  InvalidateRect(Rack.mainWindow, nullptr, true);
  UpdateWindow(Rack.mainWindow);
  Settle();
  EXPECT_TRUE(AnyTinted(80, 13, 110, 13, kYellow));
  EXPECT_TRUE(AllOf(kBarLeft, kBarTop, 51, kBarHeight, kCyan));
}

// With the panel switched off its top is the wave panel's: the deck must not
// draw over that panel when a file is loaded or a play ends.
TEST_F(MidiDisplay, NothingIsDrawnWhileThePanelIsOff) {
  Command(kMidiPanelSwitch);
  ASSERT_EQ(Rack.shown[RackPanel::Midi], 0);
  std::vector<ColorRef> before;
  for (int y = 0; y < 50; ++y)
    for (int x = 60; x < 320; ++x) before.push_back(Pixel(x, y));
  ShowInfo();
  Load("/music/Song.mid", 60000, 30000);
  Command(kMidiPlay);
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, MakeLParam(7, 0));
  Command(kMidiClose);
  std::vector<ColorRef> after;
  for (int y = 0; y < 50; ++y)
    for (int x = 60; x < 320; ++x) after.push_back(Pixel(x, y));
  EXPECT_EQ(after, before);
}

}  // namespace
