// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlist_files.h"

#include <algorithm>
#include <cctype>

#include <sys/stat.h>

#include "platform/core/config_dir.h"

namespace {

// Gives the paths of the list and scratch files for a kind, and tests other paths by their
// extension or by what the file system holds there. No state is kept between calls, so each answer
// is worked out afresh.
bool EndsWithFolded(const std::string& path, const char* ending) {
  const std::string tail(ending);
  if (path.size() < tail.size()) {
    return false;
  }
  // The size check above keeps the start iterator inside path. For "Song.WAV" and ".wav" the
  // comparison begins at index 4.
  return std::equal(tail.begin(), tail.end(), path.end() - static_cast<std::ptrdiff_t>(tail.size()),
                    [](char a, char b) {
                      // The casts matter for names with non-ASCII bytes: where char is signed
                      // these are negative, and tolower is undefined for such values.
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

std::string ListFilePath(PlaylistKind kind) {
  return ConfigDirectory() + (kind == PlaylistKind::Wave ? "/wavelist.ini" : "/midilist.ini");
}

std::string ScratchFilePath(PlaylistKind kind) {
  return ConfigDirectory() + (kind == PlaylistKind::Wave ? "/wavetemp.ini" : "/miditemp.ini");
}

const char* PlaylistKindWord(PlaylistKind kind) { return kind == PlaylistKind::Wave ? "wave" : "MIDI"; }

bool HasPlaylistKindExtension(PlaylistKind kind, const std::string& path) {
  if (kind == PlaylistKind::Wave) {
    return EndsWithFolded(path, ".wav");
  }
  return EndsWithFolded(path, ".mid") || EndsWithFolded(path, ".rmi");
}

bool ListItemFileExists(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts, while a folder or a dangling
  // link does not. Read permission on the file is not tested.
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
