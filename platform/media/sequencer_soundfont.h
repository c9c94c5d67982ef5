// SPDX-License-Identifier: GPL-3.0-or-later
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
// partial one; of full sets, the recommended one (kRecommendedSoundFont, the
// set-up installs it) first and the small one (kFallbackSoundFont) after the
// others; of partial ones the one with more of it; then the one with more
// sample data; then default-GM.sf2 (the system's own choice among the fonts
// it installed), then name order. Only the font's headers are read.
//
// Thread: any. Everything returned is the caller's.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kSystemSoundFontFolder = "/usr/share/sounds/sf2";
// FluidR3: lossless, 141 MB, loaded in under a second (README.md says why this one).
inline constexpr const char* kRecommendedSoundFont = "FluidR3_GM.sf2";
// TimGM6mb: 6 MB, what plays when nothing better is installed.
inline constexpr const char* kFallbackSoundFont = "TimGM6mb.sf2";

// The paths to try, each once, best first; empty when there is none at all.
std::vector<std::string> SoundFontCandidates();

// The path "Devices" / "SoundFont" names (a bare name in the configuration
// directory); empty when the setting is not there.
std::string NamedSoundFont();

// The path a value of "Devices" / "SoundFont" stands for: a bare name lies in
// the configuration directory; "" stays "".
std::string SoundFontSettingPath(const std::string& value);

// The .sf2 files of folder (links followed), best first, each file once.
std::vector<std::string> RankedSoundFonts(const std::string& folder);

// The installed SoundFonts, best first: the SoundFont folder's, as a list of
// them shows them (RankedSoundFonts of kSystemSoundFontFolder, or of the
// folder a test set). What the setting names is not among them unless it
// lies there.
std::vector<std::string> InstalledSoundFonts();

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
