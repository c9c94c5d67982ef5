// SPDX-License-Identifier: GPL-3.0-or-later
// The virtual drive's tray: open takes the disc out, closed reads the image
// again (as it is then, changed or gone).
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/mci/mci.h"
#include "platform/media/cd_drive.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

// Opens and closes the tray with "set cdaudio door" and watches what status, seek and play make of
// it. While the tray is open, queries about the disc and play fail with a not-ready error, but
// mode, media present and capability still answer. Closing reads the image named in the settings
// afresh, so the disc returns stopped at its first track, with whatever the files then hold.
TEST_F(CdAudioTest, DoorOpenTakesTheDiscOutAndDoorClosedBringsItBack) {
  OpenThreeTrackDisc();
  Reply("seek cdaudio to 2");
  Reply("set cdaudio door open");
  EXPECT_EQ(Reply("status cdaudio mode"), "open");
  EXPECT_EQ(Reply("status cdaudio media present"), "false");
  EXPECT_EQ(Error("status cdaudio number of tracks"), MCIERR_DEVICE_NOT_READY);
  EXPECT_EQ(Error("status cdaudio position"), MCIERR_DEVICE_NOT_READY);
  EXPECT_EQ(Error("play cdaudio from 1 to 2 notify"), MCIERR_DEVICE_NOT_READY);
  Reply("set cdaudio door open");  // already open: nothing changes
  EXPECT_EQ(Reply("status cdaudio mode"), "open");
  EXPECT_EQ(Reply("capability cdaudio can eject"), "true");

  Reply("set cdaudio door closed");
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  EXPECT_EQ(Reply("status cdaudio media present"), "true");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
  // The disc comes back at its start; the time format stays.
  EXPECT_EQ(Reply("status cdaudio start position"), "01:00:00:00");
  // The seek to track 2 before the door opened makes this check count: the old position must not
  // survive.
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:00:00");
  Reply("play cdaudio from 3");
  EXPECT_EQ(Render(588), disc.Frames(3, 0, 588));
}

TEST_F(CdAudioTest, TheDiscThatComesBackIsTheImageAsItIsThen) {
  OpenThreeTrackDisc();
  Reply("set cdaudio door open");
  // Same folder and name, so the setting now leads to the new image without being changed.
  WriteTestDisc(dir.Path(), "three", {{75}, {80}});
  Reply("set cdaudio door closed");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "2");
  // 80 frames are one second of 75 and 5 more.
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:01:05");

  Reply("set cdaudio door open");
  ASSERT_EQ(std::remove(disc.cue.c_str()), 0);
  Reply("set cdaudio door closed");
  // The tray is closed but holds no disc, so the mode is neither "open" nor "stopped".
  EXPECT_EQ(Reply("status cdaudio mode"), "not ready");
  EXPECT_EQ(Reply("status cdaudio media present"), "false");
  EXPECT_NE(LastCdDriveReport().find(disc.cue), std::string::npos) << LastCdDriveReport();
  EXPECT_NE(LastCdDriveReport().find("does not exist"), std::string::npos) << LastCdDriveReport();
  EXPECT_EQ(Error("seek cdaudio to 1"), MCIERR_DEVICE_NOT_READY);
}

}  // namespace
