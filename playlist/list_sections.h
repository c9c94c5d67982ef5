// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing one list of a playlist file: a stored playlist's
// section or the current list ("Templist"), and the numbered names of the
// "Playlist" section. Values are read whole, however long: nothing is cut.
//
// Each read takes a file name, or a snapshot of the file (read once) for a
// caller that reads many lists in a row; each write a file name, or a batch
// that puts many lists in the file in one replacement of it.
//
// Thread: UI thread.
#pragma once

#include <string>
#include <vector>

#include "platform/profile/profile_batch.h"
#include "platform/profile/profile_snapshot.h"

// The value of section/key, whole; fallback when it is missing.
std::string ReadListValue(const ProfileSnapshot& file, const char* section, const char* key, const char* fallback);
std::string ReadListValue(const std::string& file, const char* section, const char* key, const char* fallback);

// A count as stored ("TotalListItems", "TotalPlaylist"): 0 when missing, not a
// number or negative.
int ReadListCount(const ProfileSnapshot& file, const char* section, const char* key);
int ReadListCount(const std::string& file, const char* section, const char* key);

// The files of a list: "TotalListItems" (at most 50 are taken), then the
// items "0", "1" and so on. Entries that are missing, read as "No Title", or
// are longer than any path this system opens are absent and left out.
std::vector<std::string> ReadListSection(const ProfileSnapshot& file, const std::string& section);
std::vector<std::string> ReadListSection(const std::string& file, const std::string& section);

// Writes the list as a section holding "TotalListItems" and the items "0",
// "1" and so on, in one replacement of the file. False when it could not be
// written.
void WriteListSection(ProfileBatch& file, const std::string& section, const std::vector<std::string>& paths);
bool WriteListSection(const std::string& file, const std::string& section, const std::vector<std::string>& paths);

// The names of the stored playlists: "Playlist" entries "1" to
// "TotalPlaylist", in order, each name once (letter case aside, as sections
// are found); missing entries and names that are no usable section are left
// out. The count is bounded by the entries really there.
std::vector<std::string> ReadPlaylistNames(const ProfileSnapshot& file);
std::vector<std::string> ReadPlaylistNames(const std::string& file);

// Writes "Playlist" with "TotalPlaylist" and the names numbered from 1.
void WritePlaylistNames(ProfileBatch& file, const std::vector<std::string>& names);
bool WritePlaylistNames(const std::string& file, const std::vector<std::string>& names);
