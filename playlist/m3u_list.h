// SPDX-License-Identifier: GPL-3.0-or-later
// Playlists in the M3U form other players write (".m3u", ".m3u8"): one entry
// a line, '#' lines are comments or extensions, a relative entry is relative
// to the list's own folder, "file://" entries are local files. ".m3u8" is
// UTF-8; ".m3u" is read as UTF-8 when it is, else as Latin-1.
//
// Thread: any.
#pragma once

#include <string>
#include <vector>

#include "playlist/playlist_files.h"

// Whether the name ends in ".m3u" or ".m3u8", letter case aside.
bool IsM3uFileName(const std::string& path);

struct M3uList {
  std::vector<std::string> paths;  // files of the kind that are there, in order, as full paths
  int skipped = 0;                 // entries that are not files of the kind, or not there
};

// Reads the list at path, keeping the entries that are files of the kind.
// False, with why, when the file cannot be read.
bool ReadM3uList(const std::string& path, PlaylistKind kind, M3uList& list, std::string& why);

// The same for the bytes of a list whose relative entries are relative to folder.
M3uList ParseM3uList(std::string text, const std::string& folder, PlaylistKind kind);
