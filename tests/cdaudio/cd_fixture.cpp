// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cdaudio/cd_fixture.h"

#include "platform/mci/mci.h"
#include "platform/media/line_gain.h"
#include "platform/profile/profile.h"

// Drives the cdaudio device through MCI command strings and hands tests its replies, error codes
// and rendered sound. OpenThreeTrackDisc writes the image before the settings name it and the
// device opens. TearDown resets the gains, so one test's volumes do not reach the next.
void CdAudioTest::TearDown() {
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd, AudioLine::Line, AudioLine::Mic})
    SetLineGain(line, {});
  SetMasterGain({});
}

std::string CdAudioTest::Reply(const std::string& command, WindowHandle callback) {
  // The filler shows up in the result if a command succeeds without writing a reply.
  char reply[256] = "untouched";
  const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, callback);
  EXPECT_EQ(error, 0u) << command;
  return reply;
}

unsigned CdAudioTest::Error(const std::string& command) {
  char reply[64] = "untouched";
  const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  EXPECT_STREQ(reply, "") << command;
  return error;
}

void CdAudioTest::UseDrive(const std::string& setting) {
  ASSERT_TRUE(WritePrivateProfileString("Devices", "CDAudio", setting.empty() ? nullptr : setting.c_str(), "jov.ini"));
}

void CdAudioTest::OpenThreeTrackDisc() {
  disc = WriteTestDisc(dir.Path(), "three", kThreeTracks);
  UseDrive(disc.cue);
  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  // Drops output rendered so far, so the next Render returns only its own frames.
  engine->TakeRenderedOutput();
}

std::vector<float> CdAudioTest::Render(std::size_t frames) {
  engine->RenderFrames(frames);
  return engine->TakeRenderedOutput();
}
