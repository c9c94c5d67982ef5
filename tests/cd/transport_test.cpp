// SPDX-License-Identifier: GPL-3.0-or-later
// The transport on a disc image: what plays, how the order moves on at the
// end of an entry and of the order in each repeat mode, pause and resume,
// previous and next, the held search keys, eject, and the tick's CD duties.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"
#include "platform/mci/mci.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/cd/cd_display_reader.h"
#include "tests/cd/cd_rack.h"

namespace {

constexpr std::size_t kTrack1Frames = 160 * kFramesPerSector;
constexpr std::size_t kTrack2Frames = 225 * kFramesPerSector;
constexpr std::size_t kTrack3Frames = 112 * kFramesPerSector;
constexpr std::size_t kTenthSecond = kFramesPerSecond / 10;

// The frames at which the left channel sounds, from the first to the last.
struct SoundRun {
  std::size_t first = 0;
  std::size_t last = 0;  // one past
};

// The runs of sound, a run ending where more than gap frames of silence follow.
std::vector<SoundRun> SoundRuns(const std::vector<float>& out, std::size_t gap) {
  std::vector<SoundRun> runs;
  std::size_t silent = 0;
  for (std::size_t f = 0; 2 * f < out.size(); ++f) {
    if (out[2 * f] != 0.0f) {
      if (runs.empty() || silent > gap) {
        runs.push_back({f, f + 1});
      }
      runs.back().last = f + 1;
      silent = 0;
    } else {
      ++silent;
    }
  }
  return runs;
}

TEST_F(CdRackTest, PlayGivesTheFirstTrackAndTheLedCounts) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdPlay);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(mci.Starting("play cdaudio"), std::vector<std::string>{"play cdaudio from 1:0:0 to 1:0:3 notify"});
  EXPECT_EQ(PlayStateShown(), "playing");
  const std::vector<float> out = Play(kFramesPerSecond + kTenthSecond);
  EXPECT_EQ(ToneTrack(out, kTenthSecond, kFramesPerSecond), 1);
  Tick();
  EXPECT_EQ(LedShown(), "01 00:01");
  // Play while playing changes nothing.
  Command(kCdPlay);
  EXPECT_EQ(mci.Starting("play cdaudio").size(), 1u);
}

TEST_F(CdRackTest, NormalOrderPlaysEveryTrackWholeWithoutAGapThenRestsAtTheFirst) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdPlay);
  const std::vector<float> out = Play(kTrack1Frames + kTrack2Frames + kTrack3Frames + kFramesPerSecond);
  // Each track sounds whole, its last frames included, and the next follows
  // within one render block: far below the 20 ms a listener could hear.
  const std::vector<SoundRun> runs = SoundRuns(out, 4);
  ASSERT_EQ(runs.size(), 3u);
  const std::size_t lengths[] = {kTrack1Frames, kTrack2Frames, kTrack3Frames};
  for (std::size_t t = 0; t < 3; ++t) {
    EXPECT_GE(runs[t].last - runs[t].first, lengths[t] - 2) << "track " << t + 1;
    EXPECT_EQ(ToneTrack(out, runs[t].first, kFramesPerSecond), static_cast<int>(t + 1));
    if (t > 0) {
      EXPECT_LE(runs[t].first - runs[t - 1].last, 882u) << "gap before track " << t + 1;
    }
  }
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(Position(), "01:00:00:00");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(GridShown(), "RYY./..../..../....");
  EXPECT_EQ(LedShown(), "01 00:00");
}

TEST_F(CdRackTest, RepeatAllStartsTheFirstEntryAfterTheLast) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdRepeat);
  Command(kCdRepeat);
  EXPECT_EQ(RepeatShown(), "all");
  Command(kCdNext);
  Command(kCdNext);
  Command(kCdPlay);
  const std::vector<float> out = Play(kTrack3Frames + kFramesPerSecond);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(PositionTrack(), 1);
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(ToneTrack(out, kTrack3Frames + kTenthSecond, kFramesPerSecond / 2), 1);
}

TEST_F(CdRackTest, RepeatOnePlaysTheSameEntryAgainAndNextStillMovesOn) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdRepeat);
  EXPECT_EQ(RepeatShown(), "one");
  Command(kCdNext);
  Command(kCdPlay);
  Play(kTrack2Frames * 2 + kTenthSecond);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(PositionTrack(), 2);
  EXPECT_EQ(Cd.orderIndex, 1);
  EXPECT_EQ(mci.Starting("play cdaudio from 2:0:0").size(), 3u);
  Command(kCdNext);
  EXPECT_EQ(PositionTrack(), 3);
  EXPECT_EQ(Mode(), "playing");
  // Repeat one on the last entry plays it again rather than resting.
  Play(kTrack3Frames + kTenthSecond);
  EXPECT_EQ(PositionTrack(), 3);
  EXPECT_EQ(Mode(), "playing");
}

TEST_F(CdRackTest, PauseHoldsThePlaceAndASecondPauseResumesToTheEntrysEnd) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdPlay);
  Play(kFramesPerSecond);
  Command(kCdPause);
  EXPECT_EQ(Mode(), "paused");
  EXPECT_EQ(Cd.paused, 1);
  EXPECT_EQ(PlayStateShown(), "paused");
  const std::string held = Position();
  const std::vector<float> quiet = Play(kFramesPerSecond / 2);
  EXPECT_EQ(ToneTrack(quiet, 0, kFramesPerSecond / 2), 0);
  EXPECT_EQ(Position(), held);
  Command(kCdPause);  // posts Play, which resumes
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(Cd.paused, 0);
  EXPECT_EQ(mci.Starting("play cdaudio to"), std::vector<std::string>{"play cdaudio to 1:0:3 notify"});
  EXPECT_EQ(PlayStateShown(), "playing");
  // The aborted notice of the pause moved nothing; the resumed play's end does.
  EXPECT_EQ(Cd.orderIndex, 0);
  Play(kTrack1Frames - kFramesPerSecond + kTenthSecond);
  EXPECT_EQ(Cd.orderIndex, 1);
  EXPECT_EQ(PositionTrack(), 2);
}

TEST_F(CdRackTest, PauseThenStopThenPlayStartsTheFirstEntryFromItsStart) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdNext);
  Command(kCdPlay);
  Play(kFramesPerSecond);
  Command(kCdPause);
  Command(kCdStop);
  EXPECT_EQ(Cd.paused, 0);
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(LedShown(), "01 00:00");
  Command(kCdPlay);
  EXPECT_EQ(mci.Starting("play cdaudio").back(), "play cdaudio from 1:0:0 to 1:0:3 notify");
}

TEST_F(CdRackTest, PreviousAndNextWrapAroundTheOrder) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdPrevious);  // stopped: seeks to the last entry and waits
  EXPECT_EQ(Cd.orderIndex, 2);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(Position(), "03:00:00:00");
  EXPECT_EQ(LedShown(), "03 00:00");
  EXPECT_EQ(GridShown(), "YYR./..../..../....");
  Command(kCdPlay);
  Command(kCdNext);  // playing on the last entry: the first starts
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(PositionTrack(), 1);
  Play(kFramesPerSecond);
  Command(kCdPrevious);  // one entry back wherever the track stands
  EXPECT_EQ(Cd.orderIndex, 2);
  EXPECT_EQ(Position(), "03:00:00:00");
  EXPECT_EQ(Mode(), "playing");
}

// A disc whose tracks are long enough to search in: 1:02 and 0:20.
const std::vector<TestTrack> kLongTracks = {{62 * 75, true, 75}, {20 * 75, true, 75}};

TEST_F(CdRackTest, HeldFastForwardStepsFiveSecondsAndStopsAtTheTracksEnd) {
  InsertDisc(kLongTracks);
  Start();
  Command(kCdPlay);
  HoldFor(kCdForward, 2);
  EXPECT_EQ(Position(), "01:00:10:00");
  EXPECT_EQ(LedShown(), "01 00:10");
  HoldFor(kCdForward, 9);      // 0:55
  Play(3 * kFramesPerSecond);  // 0:58
  mci.commands.clear();
  HoldFor(kCdForward, 1);  // 0:58 + 5 carries into 1:03, beyond the end: the end itself
  ASSERT_FALSE(mci.Starting("play cdaudio").empty());
  EXPECT_EQ(mci.Starting("play cdaudio").front(), "play cdaudio from 1:1:2 to 1:1:2 notify");
  // That play ends at once, and the next entry starts.
  EXPECT_EQ(Cd.orderIndex, 1);
  EXPECT_EQ(Position(), "02:00:00:00");
  EXPECT_EQ(Mode(), "playing");
}

TEST_F(CdRackTest, HeldFastForwardPastTheLastTrackRestsAtTheFirst) {
  InsertDisc(kLongTracks);
  Start();
  Command(kCdNext);
  Command(kCdPlay);
  HoldFor(kCdForward, 10);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(Cd.orderIndex, 0);
  EXPECT_EQ(Position(), "01:00:00:00");
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(CdRackTest, HeldRewindStopsAtTheTracksStartNeverTheTrackBefore) {
  InsertDisc(kLongTracks);
  Start();
  Command(kCdNext);
  Command(kCdPlay);
  HoldFor(kCdForward, 2);
  HoldFor(kCdRewind, 1);
  EXPECT_EQ(Position(), "02:00:05:00");
  Play(kFramesPerSecond * 2 - 588 * 15);  // 0:06:60, shown as 0:06
  mci.commands.clear();
  HoldFor(kCdRewind, 1);
  EXPECT_EQ(mci.Starting("play cdaudio"), std::vector<std::string>{"play cdaudio from 2:0:1 to 2:0:20 notify"});
  HoldFor(kCdRewind, 3);
  EXPECT_EQ(Position(), "02:00:00:00");
  EXPECT_EQ(Mode(), "playing");
  EXPECT_EQ(Cd.orderIndex, 1);
  // Held while not playing, the keys do nothing.
  Command(kCdStop);
  mci.commands.clear();
  HoldFor(kCdForward, 2);
  HoldFor(kCdRewind, 2);
  EXPECT_TRUE(mci.Starting("play").empty());
}

TEST_F(CdRackTest, EjectDuringPlayStopsOpensTheTrayAndASecondEjectFindsTheDiscAgain) {
  InsertDisc(kThreeTracks);
  Start();
  Command(kCdNext);
  Command(kCdPlay);
  Play(kFramesPerSecond);
  Command(kCdEject);
  EXPECT_EQ(Mode(), "open");
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(Cd.trackCount, 0);
  EXPECT_EQ(Cd.normalOrder[0], -1);
  EXPECT_EQ(PlayStateShown(), "blank");
  EXPECT_EQ(GridShown(), "..../..../..../....");
  // The stop's aborted notice has come and gone without a word.
  Play(kTenthSecond);
  EXPECT_TRUE(ui.messageBoxes().empty());
  Tick();
  EXPECT_EQ(LedShown(), "-- --:--");
  Command(kCdEject);
  EXPECT_EQ(Cd.discReady, 0);
  Tick();
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Mode(), "stopped");
  EXPECT_EQ(LedShown(), "01 00:00");
  EXPECT_EQ(GridShown(), "RYY./..../..../....");
}

TEST_F(CdRackTest, TheTickFollowsThePlayAndNoticesATrayOpenedElsewhere) {
  InsertDisc(kLongTracks);
  Start();
  Command(kCdPlay);
  Play(3 * kFramesPerSecond);
  Tick();
  EXPECT_EQ(LedShown(), "01 00:03");
  // With the CD panel off the drive is not watched.
  Command(kCdPanelSwitch);
  ASSERT_EQ(Rack.shown[RackPanel::Cd], 0);
  EXPECT_EQ(Mode(), "stopped");  // switching the panel off stopped the player
  Reply("set cdaudio door open");
  Tick();
  EXPECT_EQ(Cd.discReady, 1);
  Command(kCdPanelSwitch);
  Tick();
  EXPECT_EQ(Cd.discReady, 0);
  EXPECT_EQ(GridShown(), "..../..../..../....");
  Tick();
  EXPECT_EQ(LedShown(), "-- --:--");
  Reply("set cdaudio door closed");
  Tick();
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(LedShown(), "01 00:00");
}

TEST_F(CdRackTest, HeldVolumeKeysStepTheCdChannelWithOrWithoutADisc) {
  UseDrive(dir.File("none.cue"));
  Start();
  ASSERT_EQ(Cd.discReady, 0);
  HoldFor(kCdVolumeDown, 3);
  const std::uint32_t low = Mixer.channels[kCdChannel].left;
  const std::uint32_t wave = Mixer.channels[kWaveChannel].left;
  HoldFor(kCdVolumeUp, 2);
  EXPECT_GT(Mixer.channels[kCdChannel].left, low);
  EXPECT_EQ(Mixer.channels[kWaveChannel].left, wave);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

}  // namespace
