// Where the sequencer's General MIDI SoundFont comes from.
//
// The candidates, in the order they are tried: the file that "Devices" /
// "SoundFont" of jov.ini names (a name without '/' lies in the configuration
// directory); then default-GM.sf2 of the SoundFont folder, the system's own
// choice among the fonts it has installed; then the folder's other .sf2 files
// in name order. A named font that cannot be loaded falls back to the folder,
// so a wrong setting still leaves the deck playing. The folder is
// /usr/share/sounds/sf2; tests point it elsewhere.
//
// Thread: any. Everything returned is the caller's.
#pragma once

#include <string>
#include <vector>

inline constexpr const char* kSystemSoundFontFolder = "/usr/share/sounds/sf2";

// The paths to try, each once, best first; empty when there is none at all.
std::vector<std::string> SoundFontCandidates();

// Makes folder the SoundFont folder; returns the one before.
std::string SetSoundFontFolder(std::string folder);
