// SPDX-License-Identifier: GPL-3.0-or-later
// The names the desktop gives for files to open (on the command line, in a
// hand-over, through the media controls, in a drop) made into paths: a path
// relative to the current folder, an absolute one, or a "file://" URI as a
// file manager passes it; and a folder's files in the order a file manager
// shows them.
//
// Thread: any.
#pragma once

#include <string>
#include <vector>

// Whether the name is a URI ("scheme:" then "//"), not a path.
bool IsUriName(const std::string& name);

// The full path a name stands for: a file:// URI's local path (percent-escapes
// decoded; no host or "localhost" only), a relative path taken from the current
// folder. False, with why, for a URI of another scheme or another computer.
bool PathOfLaunchName(const std::string& name, std::string& path, std::string& why);

// The files in a folder (not in its subfolders), hidden ones left out, as
// full paths in name order. False, with why, when it cannot be read.
bool FolderFiles(const std::string& folder, std::vector<std::string>& paths, std::string& why);

// Name order as file managers show it: letter case aside, and a run of digits
// by its number, so that "track 2" comes before "track 10".
bool ComesBeforeByName(const std::string& a, const std::string& b);
