// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sequencer/sequencer_fixture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/config_dir.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/line_gain.h"
#include "platform/profile/profile.h"

// Sends MCI command strings for the sequencer tests, checks their results and fetches rendered
// samples to measure. OpenMidi goes through Reply, so an open that is meant to fail has to be sent
// with Error. SetUp names the SoundFont before a test opens a device, and TearDown resets the
// gains.
void SequencerTest::SetUp() { SetSoundFontSetting(kTestSoundFont); }

void SequencerTest::TearDown() {
  for (AudioLine line : {AudioLine::Wave, AudioLine::Midi, AudioLine::Cd, AudioLine::Line, AudioLine::Mic})
    SetLineGain(line, {});
  SetMasterGain({});
}

std::string SequencerTest::Reply(const std::string& command, WindowHandle callback) {
  char reply[256] = "untouched";
  const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, callback);
  EXPECT_EQ(error, 0u) << command;
  return reply;
}

unsigned SequencerTest::Error(const std::string& command) {
  // The filler shows whether the command wrote a reply at all: left untouched, it fails the check
  // for an empty one.
  char reply[64] = "untouched";
  const unsigned error = mciSendString(command.c_str(), reply, sizeof reply, nullptr);
  EXPECT_STREQ(reply, "") << command;
  return error;
}

std::string SequencerTest::MakeFile(const std::string& name, const Bytes& bytes) {
  const std::string path = dir.File(name);
  WriteBytes(path, bytes);
  return path;
}

void SequencerTest::OpenMidi(const std::string& path, const std::string& alias) {
  Reply("open " + MciQuote(path) + " type sequencer alias " + alias);
  Reply("set " + alias + " time format milliseconds");
}

void SequencerTest::SetSoundFontSetting(const std::string& value) {
  const std::string settings = ConfigDirectory() + "/jov.ini";
  ASSERT_TRUE(WritePrivateProfileString("Devices", "SoundFont", value.c_str(), settings.c_str()));
}

std::vector<float> SequencerTest::Render(std::size_t frames) {
  // What was rendered earlier is dropped first, so the result holds this call's frames alone.
  engine->TakeRenderedOutput();
  engine->RenderFrames(frames);
  return engine->TakeRenderedOutput();
}

double Rms(const std::vector<float>& samples) {
  // No samples give 0 here, not 0/0, which would be NaN.
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : samples) sum += double{s} * s;
  // Both channels count: 0.5 left with 0 right gives about 0.354.
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

bool AllZero(const std::vector<float>& samples) {
  return std::all_of(samples.begin(), samples.end(), [](float s) { return s == 0.0f; });
}
