// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mci/mci_fixture.h"

#include "platform/mci/mci_quote.h"
#include "platform/media/line_gain.h"
#include "platform/media/record_route.h"

// Supplies the shared steps of the fixture's tests: sending commands, writing and opening sound
// files, and working out the stereo output to expect. Reply and Error hand over a buffer that
// already holds text, so a command that never writes its reply is noticed. TearDown puts gains and
// record route back to their defaults, because they are set through free functions and not held by
// the fixture.
void MciTest::TearDown() {
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd, AudioLine::Line, AudioLine::Mic})
    SetLineGain(line, {});
  SetMasterGain({});
  SetRecordRoute({});
}

std::string MciTest::Reply(const std::string& command, WindowHandle callback) {
  char reply[256] = "untouched";
  const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, callback);
  EXPECT_EQ(error, 0u) << command;
  return reply;
}

unsigned MciTest::Error(const std::string& command) {
  char reply[64] = "untouched";
  const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  EXPECT_STREQ(reply, "") << command;
  return error;
}

std::string MciTest::MakeFile(const std::string& name, int channels, int rate, std::size_t frames, int subtype,
                              int major) {
  const std::string path = dir.File(name);
  WriteSoundFile(path, channels, rate, subtype, SixteenBitRamp(frames, channels, 0, 256), major);
  return path;
}

void MciTest::OpenWave(const std::string& path, const std::string& alias) {
  Reply("open " + MciQuote(path) + " type waveaudio alias " + alias);
  // Later positions then count in milliseconds, so 4410 frames at 44100 Hz read as 100.
  Reply("set " + alias + " time format milliseconds");
}

std::vector<float> StereoFrames(const std::vector<float>& samples, int channels, std::size_t from, std::size_t to) {
  std::vector<float> stereo;
  for (std::size_t f = from; f < to; ++f) {
    const float left = samples[f * static_cast<std::size_t>(channels)];
    stereo.push_back(left);
    // A mono sample goes to both sides.
    stereo.push_back(channels == 1 ? left : samples[f * static_cast<std::size_t>(channels) + 1]);
  }
  return stereo;
}
