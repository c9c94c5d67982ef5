// SPDX-License-Identifier: GPL-3.0-or-later
// A sequencer test on the manual clock: a scratch directory (also the
// configuration directory), the tests' own SoundFont, a notice recorder, MIDI files written into it,
// and short ways to send commands and to look at what was rendered.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/media/media_test_support.h"
#include "tests/sequencer/midi_bytes.h"

// The General MIDI set the tests hear, whatever else is installed, is
// kTestSoundFont (media_test_support.h); a test of another set names it.

class SequencerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Sends command, expects success, returns the reply.
  std::string Reply(const std::string& command, WindowHandle callback = nullptr);
  // Sends command and returns its code; the reply must then be empty.
  unsigned Error(const std::string& command);

  // Writes bytes as name in the scratch directory; returns the path.
  std::string MakeFile(const std::string& name, const Bytes& bytes);
  // Opens path under alias with the millisecond time format.
  void OpenMidi(const std::string& path, const std::string& alias = "mymidi");
  // Writes the settings file's "Devices" / "SoundFont".
  void SetSoundFontSetting(const std::string& value);

  // Renders frames and returns them, stereo interleaved.
  std::vector<float> Render(std::size_t frames);

  ScratchDir dir;
  PinnedSoundFont soundFont;
  ManualEngine engine;
  NoticeRecorder notices;
};

// Root mean square of interleaved samples.
double Rms(const std::vector<float>& samples);
bool AllZero(const std::vector<float>& samples);
