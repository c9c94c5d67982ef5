// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's scratch file and the rewriting of the list file at OK.
//
// Opening the editor copies the list file's stored playlists into the
// scratch file, which Save As then changes; OK builds the new list file from
// the Selected list, the playlist box and the scratch file. The new file is
// built whole and takes the list file's place in one step, so a crash in
// between leaves the old one whole.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "playlist/playlist_files.h"

// Empties the scratch file and copies into it the names of the stored
// playlists, "CurrentPlaylist" and each stored playlist's section (not the
// current list). Returns the names, each once, in the list file's order.
std::vector<std::string> CopyListFileToScratch(PlaylistKind kind);

// The new list file: the current list (when selected is not empty), then,
// when names is not empty, "CurrentPlaylist" (current, or the first name),
// the names and each one's section from the scratch file. No file at all
// when both are empty. False, with why, when it could not be written; the
// old file is then as it was.
bool RewriteListFile(PlaylistKind kind, const std::vector<std::string>& selected, const std::vector<std::string>& names,
                     const std::string& current, std::string& why);

// Why the list file could not be read ("" when it can, or is not there).
std::string ListFileReadProblem(PlaylistKind kind);
// Why the list file could not be replaced ("" when it can).
std::string ListFileWriteProblem(PlaylistKind kind);
