// SPDX-License-Identifier: GPL-3.0-or-later
// What the tests of the [Devices] settings share: a configuration directory
// of their own with its jov.ini read and written whole, small SoundFonts and
// disc images made on the spot, and a SoundFont folder of the test's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/media/media_test_support.h"

// Writes the headers of a SoundFont with a full General MIDI set (what its
// survey reads) at path, its folder made if need be.
void WriteSoundFontFile(const std::string& path);

class DevicesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string SettingsPath() const;
  void WriteSettings(const std::string& text) const;
  std::string ReadSettings() const;

  // A file of the scratch folder with these bytes; returns its path.
  std::string WriteFile(const std::string& name, const std::string& bytes) const;
  // The headers of a SoundFont with a full General MIDI set (what its survey reads).
  std::string WriteSoundFont(const std::string& name) const;
  // A disc image of one short track; returns the .cue's path.
  std::string WriteDisc(const std::string& name) const;

  // The test's SoundFont folder (empty until fonts are written there).
  std::string FontFolder() const { return dir.Path() + "/sf2"; }

  ScratchDir dir;

 private:
  std::string oldFontFolder_;
};
