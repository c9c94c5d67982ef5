// SPDX-License-Identifier: GPL-3.0-or-later
// The CD display's pixels in the states a user sees: no disc, stopped,
// playing track 12 at 3:07, paused, a later page of the track grid, a repaint.
#include <gtest/gtest.h>

#include <vector>

#include "cd/cd_player.h"
#include "platform/window/gdi.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/cd/cd_display_reader.h"
#include "tests/cd/cd_rack.h"

namespace {

// Paints black over the display window, so a check sees what is drawn anew.
void BlackOutDisplay() {
  DcHandle dc = GetDC(Rack.mainWindow);
  BitBlt(dc, 90, Rack.top[RackPanel::Cd] + 10, 220, 85, nullptr, 0, 0, BLACKNESS);
  ReleaseDC(Rack.mainWindow, dc);
}

TEST_F(CdRackTest, DisplayWithoutADiscShowsDashesAndEmptyPieces) {
  UseDrive(dir.File("none.cue"));
  Start();
  EXPECT_EQ(LedShown(), "-- --:--");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(PlayModeShown(), "normal");
  EXPECT_EQ(RepeatShown(), "off");
  EXPECT_EQ(GridShown(), "..../..../..../....");
  EXPECT_FALSE(TextLineLit());
}

TEST_F(CdRackTest, DisplayStoppedShowsTheFirstTrackAndTheWholeGrid) {
  InsertDisc(std::vector<TestTrack>(17, TestTrack{75}));
  Start();
  EXPECT_EQ(LedShown(), "01 00:00");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(GridShown(), "RYYY/YYYY/YYYY/YYYY");
}

TEST_F(CdRackTest, DisplayPlayingTrackTwelveAtThreeMinutesSeven) {
  std::vector<TestTrack> tracks(12, TestTrack{75});
  tracks[11] = TestTrack{4 * 60 * 75, true, 75};
  InsertDisc(tracks);
  Start();
  Command(kCdPrevious);  // to the last entry, track 12
  Command(kCdPlay);
  HoldFor(kCdForward, 37);  // 3:05
  Play(2 * kFramesPerSecond);
  Tick();
  EXPECT_EQ(Position().substr(0, 8), "12:03:07");
  EXPECT_EQ(LedShown(), "12 03:07");
  EXPECT_EQ(PlayStateShown(), "playing");
  EXPECT_EQ(GridShown(), "YYYY/YYYY/YYYR/....");

  // A repaint of the window draws the same display again.
  BlackOutDisplay();
  ASSERT_EQ(LedShown(), "?? ??:??");
  InvalidateRect(Rack.mainWindow, nullptr, true);
  Settle();
  EXPECT_EQ(LedShown(), "12 03:07");
  EXPECT_EQ(PlayStateShown(), "playing");
  EXPECT_EQ(PlayModeShown(), "normal");
  EXPECT_EQ(RepeatShown(), "off");
  EXPECT_EQ(GridShown(), "YYYY/YYYY/YYYR/....");
}

TEST_F(CdRackTest, DisplayPausedShowsThePauseBarsAndHoldsThePosition) {
  InsertDisc({{5 * 75, true, 75}});
  Start();
  Command(kCdPlay);
  Play(2 * kFramesPerSecond);
  Command(kCdPause);
  Tick();
  EXPECT_EQ(PlayStateShown(), "paused");
  BlackOutDisplay();
  InvalidateRect(Rack.mainWindow, nullptr, true);
  Settle();
  EXPECT_EQ(LedShown(), "01 00:02");
  EXPECT_EQ(PlayStateShown(), "paused");
}

TEST_F(CdRackTest, DisplayGridShowsThePageOfTheCurrentEntry) {
  InsertDisc(std::vector<TestTrack>(20, TestTrack{75}));
  Start();
  for (int i = 0; i < 17; ++i) Command(kCdNext);
  ASSERT_EQ(Cd.orderIndex, 17);
  // Entries 17 to 20 in the first row, the second of them current.
  EXPECT_EQ(GridShown(), "YRYY/..../..../....");
  EXPECT_EQ(LedShown(), "18 00:00");
}

}  // namespace
