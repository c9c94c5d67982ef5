// The disc title file, "jovrack.ini" in the configuration directory: one
// section per disc identity with the disc's track count, title, track
// descriptions and program list.
#pragma once

#include <string>

constexpr const char* kDiscTitleFile = "jovrack.ini";

// "TRACKS" of the disc's section: the track count its titles were saved for; 0 when absent.
int ReadDiscTitleTrackCount(const char* discId);

// "LIST" of the disc's section as stored (at most 149 characters), "0" when absent.
std::string ReadStoredProgramList(const char* discId);

// The text line's text for the current disc: its title for track 0, else the
// description of that track. The titles are read here once the title editor
// stores them; until then every disc shows an empty line.
std::string ReadDiscTitleText(int track);
