// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/playlist/playlist_test_support.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/config_dir.h"

namespace fs = std::filesystem;

// Every test starts with an emptied configuration directory and a new media folder, and both are
// removed afterwards. The helpers write and read in binary, so line endings reach the code under
// test unchanged. ConfigDirectory() is deleted whole here, so it must point to a place meant for
// tests.
void PlaylistFilesTest::SetUp() {
  config_ = ConfigDirectory();
  fs::remove_all(config_);
  fs::create_directories(config_);
  char pattern[] = "/tmp/jov300-playlist-media-XXXXXX";
  media_ = ::mkdtemp(pattern);
}

void PlaylistFilesTest::TearDown() {
  std::error_code ignored;
  // Permissions come back before the removal, in case a test took them away, and the directory's
  // first, since its files cannot be reached without them. The error code keeps a missing file
  // from throwing.
  fs::permissions(config_, fs::perms::owner_all, ignored);
  for (const char* name : {"wavelist.ini", "midilist.ini"}) {
    fs::permissions(config_ / name, fs::perms::owner_read | fs::perms::owner_write, ignored);
  }
  fs::remove_all(config_, ignored);
  fs::remove_all(media_, ignored);
}

void PlaylistFilesTest::StoreConfigFile(const std::string& name, const std::string& bytes) const {
  std::ofstream(config_ / name, std::ios::binary) << bytes;
}

void PlaylistFilesTest::StoreList(PlaylistKind kind, const std::string& bytes) const {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before
  // the next read.
  std::ofstream(ListFilePath(kind), std::ios::binary) << bytes;
}

std::string PlaylistFilesTest::LoadConfigFile(const std::string& name) const {
  std::ifstream in(config_ / name, std::ios::binary);
  if (!in) {
    return "<none>";
  }
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string PlaylistFilesTest::ListText(PlaylistKind kind) const {
  return LoadConfigFile(fs::path(ListFilePath(kind)).filename().string());
}

std::string PlaylistFilesTest::MediaFile(const std::string& name, const std::string& bytes) const {
  const fs::path path = media_ / name;
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

std::vector<std::string> MessageTexts(const RecordingUiDriver& ui) {
  std::vector<std::string> texts;
  for (const RecordedMessageBox& box : ui.messageBoxes()) {
    texts.push_back(box.text);
  }
  return texts;
}
