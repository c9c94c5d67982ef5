// Where the decks' play-next finds the wave playlist: the list the playlist
// editor stored last ("wavelist.ini" in the configuration directory, section
// "Templist"). The playlist files' own module takes this over; the decks
// reach the list only through these two calls.
//
// Thread: UI thread only.
#pragma once

#include <string>

// "TotalListItems": the number of items; 0 when the list or the key is missing.
int ReadWavePlaylistTotal();
// The item stored under the key index ("0", "1", ...), whole. False when it
// is missing (it reads as the default "No Title").
bool ReadWavePlaylistItem(int index, std::string& path);
