// SPDX-License-Identifier: GPL-3.0-or-later
// The playlist files in the configuration directory: for wave files and for
// MIDI files each a list file, holding the stored playlists and the current
// list the decks play, and the scratch copy the editor works on while it is
// open. The layout is the same in all four:
//
//   [Settings]   CurrentPlaylist=<name of the playlist chosen last>
//   [Playlist]   TotalPlaylist=<N>, 1..N=<names, in the editor's order>
//   [<name>]     TotalListItems=<M>, 0..M-1=<full paths, in play order>
//   [Templist]   the current list, as a stored playlist's section
//
// Thread: UI thread (the profile calls are safe anywhere, the paths too).
#pragma once

#include <string>

enum class PlaylistKind { Wave, Midi };

// A list, stored or current, holds at most this many files.
inline constexpr int kMaxPlaylistFiles = 50;

// The text every list value is read with as its default: an entry that
// reads so is absent.
inline constexpr char kMissingEntry[] = "No Title";

inline constexpr char kSettingsSection[] = "Settings";
inline constexpr char kCurrentPlaylistKey[] = "CurrentPlaylist";
inline constexpr char kPlaylistSection[] = "Playlist";
inline constexpr char kTotalPlaylistKey[] = "TotalPlaylist";
inline constexpr char kCurrentListSection[] = "Templist";
inline constexpr char kTotalListItemsKey[] = "TotalListItems";

// "wavelist.ini" or "midilist.ini" in the configuration directory.
std::string ListFilePath(PlaylistKind kind);
// "wavetemp.ini" or "miditemp.ini" in the configuration directory.
std::string ScratchFilePath(PlaylistKind kind);

// "wave" or "MIDI", for the messages.
const char* PlaylistKindWord(PlaylistKind kind);
// Whether the name ends in the kind's extension, letter case aside: ".wav",
// or ".mid" and ".rmi".
bool HasPlaylistKindExtension(PlaylistKind kind, const std::string& path);

// Whether the path names a file that is there to be opened (a regular file).
bool ListItemFileExists(const std::string& path);
