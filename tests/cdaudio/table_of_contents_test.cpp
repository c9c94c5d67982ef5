// SPDX-License-Identifier: GPL-3.0-or-later
// What the device tells of a disc: its tracks and their lengths, positions
// and start in each time format, and what it can do.
#include <gtest/gtest.h>

#include "platform/mci/mci.h"
#include "platform/media/cd_drive.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

// Opens disc images through MCI string commands and compares the replies with strings worked out
// from the track lengths in sectors, 75 to the second. The sheet has to be written and the drive
// pointed at it before the open, and a position reads differently under each time format, so the
// order of the commands matters. Tracks of 160, 225 and 112 sectors make 497 in all, hence the
// disc length of 00:06:47.
TEST_F(CdAudioTest, TellsTheTableOfContentsInTmsf) {
  disc = WriteTestDisc(dir.Path(), "three", kThreeTracks);
  UseDrive(disc.cue);
  Reply("open cdaudio");
  // Until the player sets tmsf the device counts as drives do.
  EXPECT_EQ(Reply("status cdaudio time format"), "msf");
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio time format"), "tmsf");
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  EXPECT_EQ(Reply("status cdaudio media present"), "true");
  EXPECT_EQ(Reply("status cdaudio ready"), "true");
  EXPECT_EQ(Reply("capability cdaudio can eject"), "true");
  EXPECT_EQ(Reply("capability cdaudio can record"), "false");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
  EXPECT_EQ(Reply("status cdaudio length track 1"), "00:02:10");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:03:00");
  EXPECT_EQ(Reply("status cdaudio length track 3"), "00:01:37");
  EXPECT_EQ(Reply("status cdaudio length"), "00:06:47");
  EXPECT_EQ(Reply("status cdaudio start position"), "01:00:00:00");
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:00:00");
  EXPECT_EQ(Reply("status cdaudio position track 3"), "03:00:00:00");
  EXPECT_EQ(Reply("status cdaudio current track"), "1");
  EXPECT_NE(Reply("info cdaudio product").find("disc image " + disc.cue), std::string::npos);
  // Identity: the device name is its own alias.
  EXPECT_NE(mciGetDeviceID("cdaudio"), 0u);
}

// The three tracks start at sectors 0, 160 and 385. Msf adds 150 to a position but not to a
// length: track 2 stands at 160 + 150 = 310, which is 00:04:10, while its 225 sectors stay
// 00:03:00.
TEST_F(CdAudioTest, TellsPositionsInMsfAndMilliseconds) {
  OpenThreeTrackDisc();
  Reply("set cdaudio time format msf");
  // Addresses count the two seconds before the first track, as drives do.
  EXPECT_EQ(Reply("status cdaudio start position"), "00:02:00");
  EXPECT_EQ(Reply("status cdaudio position track 2"), "00:04:10");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:03:00");
  Reply("seek cdaudio to 0:6:0");
  EXPECT_EQ(Reply("status cdaudio position"), "00:06:00");
  // Only the format changes here, not the position, so the next reply shows which sector the msf
  // seek reached.
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio position"), "02:00:01:65");  // sector 450 - 150 = 300, 140 into track 2

  // Milliseconds leave out the 150 sectors that msf adds: 385 * 1000 / 75 is 5133.3, cut to 5133.
  Reply("set cdaudio time format milliseconds");
  EXPECT_EQ(Reply("status cdaudio time format"), "milliseconds");
  EXPECT_EQ(Reply("status cdaudio position track 3"), "5133");  // sector 385
  EXPECT_EQ(Reply("status cdaudio length track 1"), "2133");
  Reply("seek cdaudio to 3000");
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio position"), "02:00:00:65");  // sector 225, 65 into track 2
}

// A track's length in sectors and the reply it must give. 59 * 75 + 74 is the longest track short
// of a minute; one sector more would carry into 01:00:00.
struct LengthCase {
  std::uint32_t sectors;
  const char* length;
};

TEST_F(CdAudioTest, LengthsOfLongTracksAsMinutesSecondsFrames) {
  static const LengthCase kCases[] = {
      {(4 * 60 + 12) * 75 + 37, "04:12:37"},
      {1, "00:00:01"},
      {10 * 60 * 75, "10:00:00"},
      {59 * 75 + 74, "00:59:74"},
  };
  std::vector<TestTrack> tracks;
  // One sector of tone per track: WriteTestDisc leaves the rest as a hole in the file, so a track
  // of ten minutes costs no more to write than a short one.
  for (const LengthCase& c : kCases) tracks.push_back({c.sectors, true, 1});
  disc = WriteTestDisc(dir.Path(), "long", tracks);
  UseDrive(disc.cue);
  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "4");
  for (unsigned t = 1; t <= std::size(kCases); ++t) {
    EXPECT_EQ(Reply("status cdaudio length track " + std::to_string(t)), kCases[t - 1].length) << t;
  }
  // 18937 + 1 + 45000 + 4499 = 68437 sectors, which is 912 seconds and 37 frames.
  EXPECT_EQ(Reply("status cdaudio length"), "15:12:37");
  EXPECT_EQ(Reply("status cdaudio position track 4"), "04:00:00:00");
  Reply("set cdaudio time format msf");
  EXPECT_EQ(Reply("status cdaudio position track 4"), "14:14:38");  // 18937 + 1 + 45000 + 150 sectors
}

// A track is sound unless marked otherwise, so the bare {75} is the audio one. Track 4 is one past
// the last and out of range, while naming no track at all is a missing parameter.
TEST_F(CdAudioTest, TellsWhichTracksHoldSound) {
  disc = WriteTestDisc(dir.Path(), "mixed", {{75, false}, {75}, {75, false}});
  UseDrive(disc.cue);
  Reply("open cdaudio");
  EXPECT_EQ(Reply("status cdaudio type track 1"), "other");
  EXPECT_EQ(Reply("status cdaudio type track 2"), "audio");
  EXPECT_EQ(Reply("status cdaudio type track 3"), "other");
  EXPECT_EQ(Error("status cdaudio type track 4"), unsigned{MCIERR_OUT_OF_RANGE});
  EXPECT_EQ(Error("status cdaudio type"), unsigned{MCIERR_MISSING_PARAMETER});
}

}  // namespace
