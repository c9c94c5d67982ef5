// SPDX-License-Identifier: GPL-3.0-or-later
// The current list of a kind: the "Templist" section of its list file, which
// a deck plays item by item when it plays from the playlist. The decks'
// play-next reads it only through these calls.
//
// Thread: UI thread.
#pragma once

#include <string>
#include <vector>

#include "playlist/playlist_files.h"

// "TotalListItems" of the current list: 0 when the file or the key is
// missing, not a number or negative; at most 50.
int ReadCurrentListTotal(PlaylistKind kind);

// The item at index exactly as stored. False when it is absent: missing, read
// as "No Title", or longer than any path.
bool ReadCurrentListItem(PlaylistKind kind, int index, std::string& path);

// Makes paths (at most 50) the current list, in one write of the list file;
// the stored playlists stay. False when the file could not be written.
bool WriteCurrentList(PlaylistKind kind, const std::vector<std::string>& paths);

enum class PlayNext {
  Nothing,  // no list, or no item of it can be played: nothing happens
  UsedUp,   // the index is at the end: the run is over (or starts again)
  Found,    // path is the item to play; index is its place
};

// Play-next's reading of the current list from index on. Items that are
// absent or whose files are gone are stepped over, index moving past them.
// When a run starts (runStarts), the whole list is looked over once and the
// user is told in one message how many of its items cannot be played; the
// run then goes on with the others without a further word.
PlayNext FindCurrentListItem(PlaylistKind kind, int& index, bool runStarts, std::string& path);
