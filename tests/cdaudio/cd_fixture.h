// SPDX-License-Identifier: GPL-3.0-or-later
// A cdaudio test on the manual clock: a scratch folder that is also the
// configuration folder, a notice recorder, the settings key that names the
// drive, and a three-track disc image.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"

class CdAudioTest : public ::testing::Test {
 protected:
  void TearDown() override;

  // Sends command, expects success, returns the reply.
  std::string Reply(const std::string& command, WindowHandle callback = nullptr);
  // Sends command and returns its code.
  unsigned Error(const std::string& command);

  // "Devices" / "CDAudio" of the settings file; empty removes the key.
  void UseDrive(const std::string& setting);
  // Writes the three-track disc (2:10, 3:00 and 1:37 in seconds:frames), names
  // it in the settings, opens cdaudio and sets tmsf.
  void OpenThreeTrackDisc();
  // Renders frames and returns what the engine put out.
  std::vector<float> Render(std::size_t frames);
  // The notices posted since the last call.
  std::vector<PostedNotice> Notices() { return notices.Take(); }

  ScratchDir dir;
  ManualEngine engine;
  NoticeRecorder notices;
  TestDisc disc;
};

// The three tracks of OpenThreeTrackDisc.
inline const std::vector<TestTrack> kThreeTracks = {{160}, {225}, {112}};
