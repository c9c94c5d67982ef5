// SPDX-License-Identifier: GPL-3.0-or-later
// What the playlist tests share: a fresh configuration directory and a
// folder of media files for each test, and exact access to the list files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "playlist/playlist_files.h"
#include "tests/support/recording_ui_driver.h"

class PlaylistFilesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes the bytes to the kind's list file (or any file of the
  // configuration directory by name).
  void StoreList(PlaylistKind kind, const std::string& bytes) const;
  void StoreConfigFile(const std::string& name, const std::string& bytes) const;
  std::string LoadConfigFile(const std::string& name) const;  // "<none>" when missing
  std::string ListText(PlaylistKind kind) const;
  // A file of that name in the media folder (sub-folders made as needed); its full path.
  std::string MediaFile(const std::string& name, const std::string& bytes = "RIFF") const;
  std::string MediaPath(const std::string& name) const { return (media_ / name).string(); }

  std::filesystem::path config_;
  std::filesystem::path media_;
  RecordingUiDriver ui;
};

std::vector<std::string> MessageTexts(const RecordingUiDriver& ui);
