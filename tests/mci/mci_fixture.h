// SPDX-License-Identifier: GPL-3.0-or-later
// A media control test on the manual clock: a scratch directory, a notice
// recorder, and short ways to send commands and to make sound files.
#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "tests/media/media_test_support.h"

class MciTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Sends command, expects success, returns the reply.
  std::string Reply(const std::string& command, WindowHandle callback = nullptr);
  // Sends command and returns its code; the reply must then be empty.
  unsigned Error(const std::string& command);

  // A file of frames frames whose samples are steps of 16-bit PCM.
  std::string MakeFile(const std::string& name, int channels, int rate, std::size_t frames,
                       int subtype = SF_FORMAT_PCM_16, int major = SF_FORMAT_WAV);
  std::vector<float> samplesOf(const std::string& name) const { return ReadSoundFile(dir.File(name)).samples; }

  // Opens path under alias with the millisecond time format.
  void OpenWave(const std::string& path, const std::string& alias);

  ScratchDir dir;
  ManualEngine engine;
  NoticeRecorder notices;
};

// The stereo frames [from, to) of an interleaved file of channels channels, as the engine plays them.
std::vector<float> StereoFrames(const std::vector<float>& samples, int channels, std::size_t from, std::size_t to);
