// SPDX-License-Identifier: GPL-3.0-or-later
// What the player does with a disc that goes wrong under it and with the
// odd discs and key presses a user can give it: each ends in a state the
// display shows as it is, and the rest of the player keeps working.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <vector>

#include "cd/cd_player.h"
#include "rack/command_ids.h"
#include "tests/cd/cd_display_reader.h"
#include "tests/cd/cd_rack.h"

namespace {

// Two tracks of four seconds.
const std::vector<TestTrack> kTwoTracks = {{300}, {300}};

TEST_F(CdRackTest, AnImageCutShortWhilePlayingStopsWithAMessage) {
  InsertDisc(kTwoTracks);
  Start();
  Command(kCdPlay);
  Play(kFramesPerSecond / 2);
  ASSERT_EQ(truncate(disc.bin.c_str(), 2352 * 120), 0);  // track 1 ends after 1.6 s
  Play(4 * kFramesPerSecond);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "The CD could not be read. Play has stopped.");
  EXPECT_NE(Mode(), "playing");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(Cd.orderIndex, 0);  // the failed entry is not counted as played
  // The keys still work: the tray opens and closes; the image as it now is
  // holds no usable disc, which the display and Play say.
  Command(kCdEject);
  EXPECT_EQ(Mode(), "open");
  Command(kCdEject);
  Tick();
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(LedShown(), "-- --:--");
  Command(kCdPlay);
  EXPECT_EQ(ui.messageBoxes().back().text, "Audio CD not ready or not present.");
}

TEST_F(CdRackTest, AnImageDeletedWhilePlayingPlaysOnAndIsGoneWhenTheTrayCloses) {
  InsertDisc(kTwoTracks);
  Start();
  Command(kCdPlay);
  Play(kFramesPerSecond / 2);
  ASSERT_EQ(std::remove(disc.bin.c_str()), 0);
  ASSERT_EQ(std::remove(disc.cue.c_str()), 0);
  // The open image still reads, as a disc in a drive would, on into the next track.
  Play(4 * kFramesPerSecond);
  Tick();
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(PositionTrack(), 2);
  EXPECT_EQ(LedShown().substr(0, 2), "02");
  EXPECT_EQ(PlayStateShown(), "playing");
  Command(kCdEject);
  Command(kCdEject);
  Tick();
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(LedShown(), "-- --:--");
  Command(kCdPlay);
  EXPECT_EQ(ui.messageBoxes().back().text, "Audio CD not ready or not present.");
}

TEST_F(CdRackTest, EjectWhilePausedForgetsThePauseAndTheNextPlayStartsAfresh) {
  InsertDisc(kTwoTracks);
  Start();
  Command(kCdNext);
  Command(kCdPlay);
  Play(kFramesPerSecond);
  Command(kCdPause);
  Command(kCdEject);
  EXPECT_EQ(Cd.paused, 0);
  EXPECT_EQ(Mode(), "open");
  EXPECT_EQ(PlayStateShown(), "blank");
  Command(kCdPause);  // nothing to resume
  Command(kCdEject);
  Tick();
  ASSERT_EQ(Cd.discReady, 1);
  mci.commands.clear();
  Command(kCdPlay);
  EXPECT_EQ(mci.Starting("play"), std::vector<std::string>{"play cdaudio from 1:0:0 to 1:0:4 notify"});
}

TEST_F(CdRackTest, TracksShorterThanASecondPlayWhole) {
  InsertDisc({{40}, {30}, {75}});
  Start();
  EXPECT_STREQ(Cd.discId, "03-0159-0059-0001");
  Command(kCdPlay);
  const std::vector<float> out = Play((40 + 30 + 75) * kFramesPerSector + kFramesPerSecond / 10);
  EXPECT_EQ(mci.Starting("play"), (std::vector<std::string>{"play cdaudio from 1:0:0 to 1:1:0 notify",
                                                            "play cdaudio from 2:0:0 to 2:1:0 notify",
                                                            "play cdaudio from 3:0:0 to 3:0:1 notify"}));
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(Position(), "01:00:00:00");
  EXPECT_EQ(ToneTrack(out, 0, 40 * kFramesPerSector), 1);
}

}  // namespace
