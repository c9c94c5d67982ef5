// SPDX-License-Identifier: GPL-3.0-or-later
// What the rack's painting puts where: panel bitmaps at their tops, the logo
// of the settings, the button faces up and down. The bitmaps' own pixels are
// the reference, so the checks hold whatever the artwork looks like.
#include <gtest/gtest.h>

#include <string>

#include "platform/window/gdi.h"
#include "shell/rack_controls.h"
#include "shell/rack_layout.h"
#include "shell/skin_buttons.h"
#include "tests/support/rack_fixture.h"

namespace {

ColorRef WindowPixel(int x, int y) {
  DcHandle dc = GetDC(Rack.mainWindow);
  const ColorRef c = GetPixel(dc, x, y);
  ReleaseDC(Rack.mainWindow, dc);
  return c;
}

template <typename Key>
ColorRef BitmapPixel(Key key, int x, int y) {
  GdiHandle bitmap = LoadBitmap(key);
  EXPECT_NE(bitmap, nullptr);
  DcHandle dc = CreateCompatibleDC(nullptr);
  GdiHandle previous = SelectObject(dc, bitmap);
  const ColorRef c = GetPixel(dc, x, y);
  SelectObject(dc, previous);
  DeleteDC(dc);
  DeleteObject(bitmap);
  return c;
}

// True when the window shows the bitmap's pixels over the whole of a strip
// (a band of rows at the given place).
template <typename Key>
bool ShowsBitmap(Key key, int left, int top, int x0, int y0, int width, int height) {
  for (int y = y0; y < y0 + height; ++y) {
    for (int x = x0; x < x0 + width; ++x) {
      if (WindowPixel(left + x, top + y) != BitmapPixel(key, x, y)) {
        return false;
      }
    }
  }
  return true;
}

using Paint = RackFixture;

TEST_F(Paint, PanelsAreDrawnAtTheirTops) {
  WriteSettings("[Rack]\nMidiOn=NO\n");
  StartRackAndSettle();
  // The first rows of each panel: no button or live part lies there.
  EXPECT_TRUE(ShowsBitmap("ZIRMIXERBMP", 0, Rack.top[RackPanel::Mixer], 0, 0, 581, 3));
  EXPECT_TRUE(ShowsBitmap("ZIRWAVEBMP", 0, Rack.top[RackPanel::Wave], 0, 0, 581, 3));
  EXPECT_TRUE(ShowsBitmap("ZIRCDPLYBMP", 0, Rack.top[RackPanel::Cd], 0, 0, 581, 3));
  EXPECT_TRUE(ShowsBitmap("ZIRFOOTBMP", 0, Rack.top[RackPanel::Footer], 0, 0, 581, 9));
  EXPECT_EQ(Rack.top[RackPanel::Wave], 110);
}

struct LogoCase {
  const char* settings;
  const char* bitmap;  // nullptr: the mixer panel's own pixels
};

class Logo : public RackFixture, public ::testing::WithParamInterface<LogoCase> {};

TEST_P(Logo, FollowsTheSetting) {
  WriteSettings(GetParam().settings);
  StartRackAndSettle();
  // Rows 60 to 69 of the slot: above where the close button sits with every panel off.
  if (GetParam().bitmap != nullptr) {
    EXPECT_TRUE(ShowsBitmap(GetParam().bitmap, 16, 60, 0, 0, 50, 10));
  } else {
    EXPECT_TRUE(ShowsBitmap("ZIRMIXERBMP", 0, 0, 16, 60, 50, 10));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Settings, Logo,
    ::testing::Values(LogoCase{"", "OEMLOGOBMP"}, LogoCase{"[OEM Option]\nOEMLOGO=holbrin\n", "HOLBRINBMP"},
                      LogoCase{"[OEM Option]\nOEMLOGO=Dorvex\n", "OEMLOGOBMP"},
                      LogoCase{"[OEM Option]\nOEMLOGO=ACME\n", nullptr},
                      LogoCase{"[OEM Option]\nOEMLOGO=HOLBRIN\n[Rack]\nMidiOn=NO\nWaveOn=NO\nCDAudioOn=NO\n",
                               "NOLOGOBMP"}));

TEST_F(Paint, ButtonsShowTheirDownFaceWhilePressed) {
  StartRackAndSettle();
  for (unsigned command : {8001u, 7003u, 5004u, 4999u, 4998u}) {
    const Control* skin = FindButton(command);
    ASSERT_NE(skin, nullptr);
    WindowHandle button = GetDlgItem(Rack.mainWindow, command);
    ASSERT_NE(button, nullptr) << command;
    Rect r;
    GetWindowRect(button, &r);
    Point origin{0, 0};
    ClientToScreen(Rack.mainWindow, &origin);
    const int left = r.left - origin.x;
    const int top = r.top - origin.y;
    EXPECT_TRUE(ShowsBitmap(skin->up, left, top, 0, 0, skin->width, skin->height)) << command;
    PostMessage(button, WM_LBUTTONDOWN, 1, MakeLParam(2, 2));
    Settle();
    EXPECT_TRUE(ShowsBitmap(skin->down, left, top, 0, 0, skin->width, skin->height)) << command;
    // Released off the button: no click, and the face comes up again.
    PostMessage(button, WM_LBUTTONUP, 0, MakeLParam(500, 500));
    Settle();
    EXPECT_TRUE(ShowsBitmap(skin->up, left, top, 0, 0, skin->width, skin->height)) << command;
  }
  EXPECT_TRUE(IsWindow(Rack.mainWindow));
}

TEST_F(Paint, APanelSwitchRepaintsTheRackInItsNewShape) {
  StartRackAndSettle();
  SendMessage(Rack.mainWindow, WM_COMMAND, 5001, 0);
  Settle();
  EXPECT_EQ(Rack.top[RackPanel::Cd], 160);
  EXPECT_TRUE(ShowsBitmap("ZIRCDPLYBMP", 0, Rack.top[RackPanel::Cd], 0, 0, 581, 3));
  EXPECT_TRUE(ShowsBitmap("ZIRFOOTBMP", 0, Rack.top[RackPanel::Footer], 0, 0, 581, 9));
}

}  // namespace
