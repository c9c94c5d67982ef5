// SPDX-License-Identifier: GPL-3.0-or-later
// Names of stored playlists. A name is a section of the list file and a
// value of its "Playlist" section, so a name that would read back as
// something else, or share a section with the file's own, is refused.
//
// Thread: any.
#pragma once

#include <string>

enum class PlaylistNameProblem {
  None,
  Empty,
  Unwritable,  // ']', '=' or a line break
  Blanks,      // leading or trailing blanks
  Quoted,      // wholly in quotes, which a reader takes off
  Reserved,    // "Settings", "Playlist", "Templist" or "No Title"
};

PlaylistNameProblem CheckPlaylistName(const std::string& name);

// The message for a refused name.
std::string PlaylistNameProblemText(PlaylistNameProblem problem, const std::string& name);

// Whether a name read from a list file can be kept: it names a section of its
// own that can be written back.
bool IsStorablePlaylistName(const std::string& name);

// Names are found as sections are: letter case aside (ASCII).
std::string FoldPlaylistName(const std::string& name);
bool SamePlaylistName(const std::string& a, const std::string& b);
