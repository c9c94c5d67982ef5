// Where the sequencer's General MIDI SoundFont comes from.
//
// The candidates, in the order they are tried: the file that "Devices" /
// "SoundFont" of jov.ini names (a name without '/' lies in the configuration
// directory); then the SoundFont folder's .sf2 files, the best General MIDI
// set first. A named font that cannot be loaded falls back to the folder, so
// a wrong setting still leaves the deck playing. The folder is
// /usr/share/sounds/sf2; tests point it elsewhere.
//
// Best, in this order: a SoundFont file before anything else; a full General
// MIDI set (all 128 programs of bank 0 and a drum kit in bank 128) before a
// partial one, and of partial ones the one with more of it; then the one with
// more sample data, so that a full set such as FluidR3 goes before a small
// one such as TimGM6mb; then default-GM.sf2 (the system's own choice among
// the fonts it installed), then name order. Only the font's headers are read.
//
// Thread: any. Everything returned is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kSystemSoundFontFolder = "/usr/share/sounds/sf2";

// The paths to try, each once, best first; empty when there is none at all.
std::vector<std::string> SoundFontCandidates();

// The path "Devices" / "SoundFont" names (a bare name in the configuration
// directory); empty when the setting is not there.
std::string NamedSoundFont();

// The .sf2 files of folder (links followed), best first, each file once.
std::vector<std::string> RankedSoundFonts(const std::string& folder);

// What the headers of a SoundFont tell of it.
struct SoundFontSurvey {
  bool soundFont = false;   // a RIFF "sfbk" file with its preset headers
  int melodicPrograms = 0;  // distinct programs 0 to 127 in bank 0
  bool drums = false;       // a preset in bank 128
  std::uint64_t sampleBytes = 0;
};
SoundFontSurvey SurveySoundFont(const std::string& path);

// Makes folder the SoundFont folder; returns the one before.
std::string SetSoundFontFolder(std::string folder);
