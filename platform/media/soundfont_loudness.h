// SPDX-License-Identifier: GPL-3.0-or-later
// The gain that brings General MIDI music played with a SoundFont to the
// loudness of music on CD.
//
// SoundFonts differ by ten decibels and more in how loud the same song comes
// out, so each is measured once: the takes of the reference passage
// (soundfont_reference.h) are played on a synthesizer of its own with the font,
// their integrated loudness is taken as EBU R128 says (loudness_meter.h), and
// the gain is what brings their median to kMidiTargetLufs, within
// kMidiGainRangeDb. The
// gain is kept in the cache folder's "soundfont-loudness" under the font's
// identity (its real path, size and modification time), the synthesizer's
// version and the passage's, so a font is measured again only when one of
// them changes. A cache that cannot be read or written only means measuring
// again.
//
// Thread: any. Measuring takes as long as loading the font and rendering a
// minute of music (about half a second for the full set on this machine); the
// cache file is replaced whole, atomically.
#pragma once

#include <optional>
#include <string>

inline constexpr double kMidiTargetLufs = -16.0;
inline constexpr double kMidiGainRangeDb = 24.0;  // either way: a font further off is broken

// The gain for the SoundFont at path: kept, else measured and kept. 1 for a
// font that does not load or whose passage is silent.
float SoundFontLoudnessGain(const std::string& path);

// The gain kept for the font at path, if any.
std::optional<float> KeptSoundFontGain(const std::string& path);

// The cache file.
std::string SoundFontLoudnessCache();
