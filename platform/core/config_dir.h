// SPDX-License-Identifier: GPL-3.0-or-later
// The program's configuration directory, the place every stored file lives in
// (the settings file, the disc title file, the playlists, the mixer's levels).
//
// It is $XDG_CONFIG_HOME/jov300, or ~/.config/jov300 when XDG_CONFIG_HOME is
// unset or not absolute. The directory is created on the first write, not here.
//
// Thread: any.
#pragma once

#include <string>

// The directory, without a trailing '/'.
std::string ConfigDirectory();

// Creates the directory (and its parents) if needed; false when it cannot be made.
bool EnsureConfigDirectory();

// The program's data directory, for what is not a setting: the recovery file
// of a recording in progress and the takes recovered from it. It is
// $XDG_DATA_HOME/jov300, or ~/.local/share/jov300 when XDG_DATA_HOME is unset
// or not absolute; created by whoever writes there first.
std::string DataDirectory();

// The program's cache directory, for what it can make again: the loudness
// measured for each SoundFont. It is $XDG_CACHE_HOME/jov300, or
// ~/.cache/jov300 when XDG_CACHE_HOME is unset or not absolute; created by
// whoever writes there first.
std::string CacheDirectory();
