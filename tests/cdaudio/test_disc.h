// SPDX-License-Identifier: GPL-3.0-or-later
// Disc images the CD tests make themselves: a .bin of raw sectors and a .cue
// naming it. Each audio track holds a tone of its own frequency (441 Hz times
// the track number; the right channel at half the left's level), so a test
// can tell exactly which track, and which sample of it, sounds. Data tracks
// hold a byte pattern that would be loud noise if it were ever played.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TestTrack {
  std::uint32_t sectors = 75;
  bool audio = true;
  // Sectors of the tone; the rest of the track is silence written as a hole,
  // so tracks of many minutes cost nothing.
  std::uint32_t toneSectors = UINT32_MAX;
};

struct TestDiscOptions {
  bool bigEndian = false;                      // FILE ... MOTOROLA
  std::string fileLine;                        // the FILE name written in the sheet; empty: the .bin's own name
  std::string extraHeader;                     // lines written before FILE
  std::map<unsigned, std::string> trackLines;  // lines written under a track's TRACK line (by number)
};

struct TestDisc {
  std::string cue;
  std::string bin;
  std::vector<TestTrack> tracks;
  std::vector<std::uint32_t> starts;  // sector of each track's INDEX 01

  std::uint32_t End(unsigned track) const { return starts[track - 1] + tracks[track - 1].sectors; }
  // Stereo float frames [first, first + count) of track (from its start) as the
  // engine plays them at unit gain.
  std::vector<float> Frames(unsigned track, std::uint64_t first, std::uint64_t count) const;
  // The same for frames counted from the disc's start (data tracks as silence).
  std::vector<float> DiscFrames(std::uint64_t first, std::uint64_t count) const;
};

// Writes folder/name.cue and the sector file (folder/name.bin unless binPath is given).
TestDisc WriteTestDisc(const std::string& folder, const std::string& name, const std::vector<TestTrack>& tracks,
                       const TestDiscOptions& options = {}, const std::string& binPath = "");

// The 16-bit sample of track at frame (from the track's start), channel 0 or 1.
std::int16_t TestSample(unsigned track, std::uint64_t frame, int channel);

// A cue sheet written as given, with no sector file.
void WriteTextFile(const std::string& path, const std::string& text);
