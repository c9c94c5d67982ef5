// SPDX-License-Identifier: GPL-3.0-or-later
// Panel tops, window sizes, the buttons of each panel and the click areas.
#include <gtest/gtest.h>

#include <string>

#include "rack/rack_state.h"
#include "shell/rack_layout.h"
#include "shell/shell_state.h"
#include "shell/skin_buttons.h"
#include "tests/support/rack_fixture.h"

namespace {

// Starts the real rack with chosen panel switches and checks what follows: panel tops, button
// rectangles, window height, and the command a click point gives. Settings have to be written
// before the start, since the rack takes its switches from them then; later changes go in as
// commands or mouse messages followed by Settle. Expected places are compared with the shared Rack
// record and with the real child windows. The press-tracking cases need no window and work
// straight on the held-button record in Shell.
std::string SwitchSettings(int midi, int wave, int cd) {
  auto word = [](int on) { return on ? "YES" : "NO"; };
  return std::string("[Rack]\nMidiOn=") + word(midi) + "\nWaveOn=" + word(wave) + "\nCDAudioOn=" + word(cd) + "\n";
}

Rect ButtonRect(unsigned id) {
  // A missing button yields -1 on all sides, so its width and height come out as 0 and its
  // position matches no expected one.
  Rect r{-1, -1, -1, -1};
  WindowHandle button = GetDlgItem(Rack.mainWindow, id);
  if (button != nullptr) {
    Rect screen;
    GetWindowRect(button, &screen);
    Point origin{0, 0};
    ClientToScreen(Rack.mainWindow, &origin);
    // GetWindowRect answers in screen coordinates; taking off the client origin makes the result
    // comparable with Rack.top wherever the window stands.
    r = Rect{screen.left - origin.x, screen.top - origin.y, screen.right - origin.x, screen.bottom - origin.y};
  }
  return r;
}

// A hidden panel takes no height, so its top equals that of the panel below it: with just the CD
// on, MIDI, wave and CD all start at 110. When shown, MIDI adds 50, wave 160 and CD 141, which
// puts the footer of the full rack at 110 + 50 + 160 + 141 = 461.
struct TopsCase {
  int midi, wave, cd;
  int waveTop, cdTop, footerTop, windowHeight;
};

class PanelTops : public RackFixture, public ::testing::WithParamInterface<TopsCase> {};

TEST_P(PanelTops, FollowTheSwitches) {
  const TopsCase& c = GetParam();
  WriteSettings(SwitchSettings(c.midi, c.wave, c.cd));
  StartRackAndSettle();
  EXPECT_EQ(Rack.top[RackPanel::Mixer], 0);
  EXPECT_EQ(Rack.top[RackPanel::Midi], 110);
  EXPECT_EQ(Rack.top[RackPanel::Wave], c.waveTop);
  EXPECT_EQ(Rack.top[RackPanel::Cd], c.cdTop);
  EXPECT_EQ(Rack.top[RackPanel::Footer], c.footerTop);
  // RackHeight leaves out 2 pixels that the window has on top, as in 470 against 472 with all
  // panels on.
  EXPECT_EQ(RackHeight() + 2, c.windowHeight);
  Rect window;
  GetWindowRect(Rack.mainWindow, &window);
  EXPECT_EQ(window.bottom - window.top, c.windowHeight);
  const Rect close = ButtonRect(4999);
  EXPECT_EQ(close.left, 16);
  // The close button keeps its distance from the footer: its top is 110 - 40 = 70 with every panel
  // off and 461 - 40 = 421 with all on.
  EXPECT_EQ(close.top, c.footerTop - 40);
  EXPECT_EQ(close.right - close.left, 50);
  EXPECT_EQ(close.bottom - close.top, 31);
  // Each panel's buttons exist exactly while it is shown.
  EXPECT_EQ(GetDlgItem(Rack.mainWindow, 6004) != nullptr, c.midi == 1);
  EXPECT_EQ(GetDlgItem(Rack.mainWindow, 7003) != nullptr, c.wave == 1);
  EXPECT_EQ(GetDlgItem(Rack.mainWindow, 8001) != nullptr, c.cd == 1);
  EXPECT_NE(GetDlgItem(Rack.mainWindow, 5004), nullptr);
  EXPECT_NE(GetDlgItem(Rack.mainWindow, 4998), nullptr);
}

INSTANTIATE_TEST_SUITE_P(EveryCombination, PanelTops,
                         ::testing::Values(TopsCase{0, 0, 0, 110, 110, 110, 121}, TopsCase{1, 0, 0, 160, 160, 160, 171},
                                           TopsCase{0, 1, 0, 110, 270, 270, 281}, TopsCase{0, 0, 1, 110, 110, 251, 262},
                                           TopsCase{1, 1, 0, 160, 320, 320, 331}, TopsCase{1, 0, 1, 160, 160, 301, 312},
                                           TopsCase{0, 1, 1, 110, 270, 411, 422},
                                           TopsCase{1, 1, 1, 160, 320, 461, 472}));

using Layout = RackFixture;

TEST_F(Layout, SwitchingMidiOffMovesTheLowerPanelsUp) {
  StartRackAndSettle();
  const Rect playBefore = ButtonRect(7003);
  const Rect cdBefore = ButtonRect(8001);
  SendMessage(Rack.mainWindow, WM_COMMAND, 5000, 0);
  Settle();
  EXPECT_EQ(GetDlgItem(Rack.mainWindow, 6002), nullptr);
  EXPECT_EQ(ButtonRect(7003).top, playBefore.top - 50);
  EXPECT_EQ(ButtonRect(8001).top, cdBefore.top - 50);
  EXPECT_EQ(ButtonRect(4999).top, 461 - 50 - 40);
  Rect window;
  GetWindowRect(Rack.mainWindow, &window);
  EXPECT_EQ(window.bottom - window.top, 422);
}

TEST_F(Layout, SwitchingWaveBackOnCreatesItsTenButtonsAtTheNewTop) {
  WriteSettings(SwitchSettings(0, 0, 1));
  StartRackAndSettle();
  SendMessage(Rack.mainWindow, WM_COMMAND, 5001, 0);
  Settle();
  struct Expected {
    unsigned id;
    int x, y, w, h;
  };
  // The y values count from the wave panel's top, which is 110 here because MIDI is off: button
  // 7003 is expected at 110 + 119 = 229.
  const Expected wave[] = {{7001, 463, 119, 26, 27}, {7002, 489, 119, 24, 27}, {7003, 513, 119, 47, 27},
                           {7004, 463, 96, 25, 18},  {7005, 488, 96, 24, 18},  {7006, 512, 96, 23, 18},
                           {7007, 535, 96, 25, 18},  {7022, 463, 67, 18, 15},  {7027, 463, 45, 18, 15},
                           {7028, 463, 13, 97, 27}};
  for (const Expected& e : wave) {
    const Rect r = ButtonRect(e.id);
    EXPECT_EQ(r.left, e.x) << e.id;
    EXPECT_EQ(r.top, 110 + e.y) << e.id;
    EXPECT_EQ(r.right - r.left, e.w) << e.id;
    EXPECT_EQ(r.bottom - r.top, e.h) << e.id;
  }
  EXPECT_EQ(ButtonRect(8001).top, 270 + 105);
}

TEST_F(Layout, TheEnhancementButtonNeedsAnEffectStage) {
  StartRackAndSettle();
  EXPECT_EQ(GetDlgItem(Rack.mainWindow, 5010), nullptr);
}

struct ClickCase {
  int x, y;  // y from the panel's top
  bool wavePanel;
  unsigned command;
};

class ClickAreas : public RackFixture, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(ClickAreas, EdgesDoNotCount) {
  StartRackAndSettle();
  const ClickCase& c = GetParam();
  // Points are given relative to their panel. With all panels on, the wave panel starts at 160, so
  // its point (231, 30) is tested at (231, 190).
  const int top = c.wavePanel ? Rack.top[RackPanel::Wave] : Rack.top[RackPanel::Midi];
  EXPECT_EQ(HitClickRegion(c.x, top + c.y), c.command);
}

// Neighbouring points pin down the borders: for 7020, x 230 and 253 miss while 231 and 252 hit,
// and rows 23 and 40 miss while 39 hits. A command of 0 means no hit.
INSTANTIATE_TEST_SUITE_P(
    Points, ClickAreas,
    ::testing::Values(ClickCase{230, 30, true, 0}, ClickCase{231, 30, true, 7020}, ClickCase{252, 39, true, 7020},
                      ClickCase{253, 30, true, 0}, ClickCase{240, 23, true, 0}, ClickCase{240, 40, true, 0},
                      ClickCase{277, 24, true, 7021}, ClickCase{133, 59, true, 7023}, ClickCase{396, 100, true, 7024},
                      ClickCase{89, 118, true, 7025}, ClickCase{409, 118, true, 7026}, ClickCase{318, 14, false, 6001},
                      ClickCase{74, 10, false, 6009}, ClickCase{307, 43, false, 6009}, ClickCase{308, 20, false, 0}));

TEST_F(Layout, AreasOfAHiddenPanelAreNoHit) {
  WriteSettings(SwitchSettings(0, 0, 1));
  StartRackAndSettle();
  // With both panels off, their tops and the CD panel's are all 110, so these points lie on the CD
  // panel; a hit test that went by tops alone would still report a command.
  EXPECT_EQ(HitClickRegion(150, 110 + 20), 0u);  // where the MIDI display would be
  EXPECT_EQ(HitClickRegion(240, 110 + 30), 0u);  // where TAPE I's OPEN mark would be
}

// Press tracking: what each drawing of a button does to the held record.
struct TrackCase {
  unsigned command;
  unsigned action;
  unsigned state;
  int activeBefore;
  int activeAfter;
};

class PressTracking : public ::testing::TestWithParam<TrackCase> {};

TEST_P(PressTracking, FollowsTheDrawings) {
  const TrackCase& c = GetParam();
  // The record starts out naming 8010, so the 7004 cases also show that a release or a focus
  // change ends the hold whichever button is drawn.
  Shell.HeldButton = HeldButtonRecord{c.activeBefore, 8010};
  TrackPress(c.command, c.action, c.state);
  EXPECT_EQ(Shell.HeldButton.active, c.activeAfter);
  if (c.activeAfter == 1 && c.activeBefore == 0) {
    EXPECT_EQ(Shell.HeldButton.command, c.command);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, PressTracking,
    ::testing::Values(TrackCase{7004, ODA_SELECT, ODS_SELECTED, 0, 1},      // a repeatable button goes down
                      TrackCase{7004, ODA_SELECT, 0, 1, 0},                 // and comes up
                      TrackCase{7004, ODA_FOCUS, ODS_SELECTED, 1, 0},       // a focus change ends the hold
                      TrackCase{8010, ODA_DRAWENTIRE, ODS_SELECTED, 1, 1},  // a repaint changes nothing
                      TrackCase{8001, ODA_SELECT, ODS_SELECTED, 1, 0},      // another button pressed
                      TrackCase{8001, ODA_SELECT, ODS_SELECTED, 0, 0}));    // a plain button never holds

using Buttons = RackFixture;

TEST_F(Buttons, PressAndReleaseTrackTheHeldButton) {
  StartRackAndSettle();
  WindowHandle rewind = GetDlgItem(Rack.mainWindow, 8007);
  ASSERT_NE(rewind, nullptr);
  PostMessage(rewind, WM_LBUTTONDOWN, 1, MakeLParam(5, 5));
  Settle();
  EXPECT_EQ(Shell.HeldButton.active, 1);
  EXPECT_EQ(Shell.HeldButton.command, 8007u);
  // Dragged off, the button comes up and the hold ends.
  PostMessage(rewind, WM_MOUSEMOVE, 1, MakeLParam(60, 60));
  Settle();
  EXPECT_EQ(Shell.HeldButton.active, 0);
  // The mouse button is still down, so coming back over the key has to start the hold again.
  PostMessage(rewind, WM_MOUSEMOVE, 1, MakeLParam(5, 5));
  Settle();
  EXPECT_EQ(Shell.HeldButton.active, 1);
  PostMessage(rewind, WM_LBUTTONUP, 0, MakeLParam(5, 5));
  Settle();
  EXPECT_EQ(Shell.HeldButton.active, 0);
}

TEST_F(Buttons, AClickOnAPanelSwitchRunsItsCommand) {
  StartRackAndSettle();
  WindowHandle midiSwitch = GetDlgItem(Rack.mainWindow, 5000);
  PostMessage(midiSwitch, WM_LBUTTONDOWN, 1, MakeLParam(3, 3));
  PostMessage(midiSwitch, WM_LBUTTONUP, 0, MakeLParam(3, 3));
  Settle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
  // Released outside the button: no click.
  midiSwitch = GetDlgItem(Rack.mainWindow, 5000);
  PostMessage(midiSwitch, WM_LBUTTONDOWN, 1, MakeLParam(3, 3));
  // MIDI is already off here; had this release counted as a click, the switch would have turned
  // the panel on again.
  PostMessage(midiSwitch, WM_LBUTTONUP, 0, MakeLParam(40, 3));
  Settle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
}

}  // namespace
