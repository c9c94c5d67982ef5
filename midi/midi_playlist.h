// The current MIDI list that play-next reads: "Templist" of "midilist.ini" in
// the configuration directory, one item at a time.
//
// Thread: UI thread.
#pragma once

#include <string>

// "TotalListItems" of the current list; 0 when the file or the key is missing.
int ReadMidiPlaylistTotal();

// The item at index, exactly as stored. False when the entry is missing (it
// reads "No Title", which stands for an absent entry).
bool ReadMidiPlaylistItem(int index, std::string& path);
