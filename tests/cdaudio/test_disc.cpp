// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cdaudio/test_disc.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

// Writes disc images with a known tone in each audio track, and computes the samples a player
// should give back for them. WriteTestDisc lays the tracks end to end in one bin file, notes where
// each starts and writes the cue sheet from those starts; DiscFrames later uses the same starts to
// find the track under a frame. TestSample feeds both sides, so a change to the tone changes the
// image and the expectation together.
constexpr std::uint64_t kFrames = 588;
// 588 frames of two channels at two bytes each; the offsets f * 4 + channel * 2 below fill exactly
// this much.
constexpr std::uint32_t kSectorBytes = 2352;

// Counts from the start of the bin file, without the two seconds drives add: 310 sectors give
// 00:04:10.
std::string Msf(std::uint32_t sectors) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u:%02u", sectors / 75 / 60, sectors / 75 % 60, sectors % 75);
  return text;
}

// The unsigned copy keeps the bit pattern of a negative sample: -2 is 0xFFFE, stored as FE FF, or
// FF FE when bigEndian.
void PutSample(std::uint8_t* at, std::int16_t sample, bool bigEndian) {
  const auto bits = static_cast<std::uint16_t>(sample);
  at[bigEndian ? 1 : 0] = static_cast<std::uint8_t>(bits & 0xFF);
  at[bigEndian ? 0 : 1] = static_cast<std::uint8_t>(bits >> 8);
}

}  // namespace

// A sine of 441 Hz times the track number, with frame counted from the track's start. Track 1
// repeats every 100 frames and peaks at frame 25 with 12000 on the left and 6000 on the right, so
// a wrong track or swapped channels show.
std::int16_t TestSample(unsigned track, std::uint64_t frame, int channel) {
  const double level = channel == 0 ? 12000.0 : 6000.0;
  return static_cast<std::int16_t>(
      std::lround(level * std::sin(2.0 * M_PI * 441.0 * track * static_cast<double>(frame) / 44100.0)));
}

// Interleaved left and right, with track counted from 1 and first from the track's start. Past the
// tone it gives zeros; whether the track is audio is left to DiscFrames to check. Dividing by
// 32768 is exact in a float, so tests may compare for equality.
std::vector<float> TestDisc::Frames(unsigned track, std::uint64_t first, std::uint64_t count) const {
  std::vector<float> frames;
  frames.reserve(count * 2);
  const TestTrack& shape = tracks[track - 1];
  const std::uint64_t toneFrames = std::uint64_t{std::min(shape.toneSectors, shape.sectors)} * kFrames;
  for (std::uint64_t f = first; f < first + count; ++f) {
    for (int channel = 0; channel < 2; ++channel) {
      frames.push_back(f < toneFrames ? static_cast<float>(TestSample(track, f, channel)) / 32768.0f : 0.0f);
    }
  }
  return frames;
}

std::vector<float> TestDisc::DiscFrames(std::uint64_t first, std::uint64_t count) const {
  std::vector<float> frames;
  frames.reserve(count * 2);
  for (std::uint64_t f = first; f < first + count; ++f) {
    // Since track counts from 1, starts[track] is the start of the track after it. With starts 0,
    // 160 and 385, frame 160 * 588 moves on to track 2, where within is 0.
    unsigned track = 1;
    while (track < tracks.size() && f >= std::uint64_t{starts[track]} * kFrames) ++track;
    const std::uint64_t within = f - std::uint64_t{starts[track - 1]} * kFrames;
    // Data tracks and frames past the end of the last track are expected as silence.
    if (!tracks[track - 1].audio || f >= std::uint64_t{End(track)} * kFrames) {
      frames.insert(frames.end(), {0.0f, 0.0f});
    } else {
      const std::vector<float> one = Frames(track, within, 1);
      frames.insert(frames.end(), one.begin(), one.end());
    }
  }
  return frames;
}

// Replaces what the file held. The folder must exist: a failed open leaves the stream failed, and
// that throws.
void WriteTextFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + path);
}

TestDisc WriteTestDisc(const std::string& folder, const std::string& name, const std::vector<TestTrack>& tracks,
                       const TestDiscOptions& options, const std::string& binPath) {
  TestDisc disc;
  disc.cue = folder + "/" + name + ".cue";
  disc.bin = binPath.empty() ? folder + "/" + name + ".bin" : binPath;
  disc.tracks = tracks;
  const int fd = open(disc.bin.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) throw std::runtime_error("cannot write " + disc.bin);
  std::uint32_t start = 0;
  std::vector<std::uint8_t> sector(kSectorBytes);
  for (unsigned t = 1; t <= tracks.size(); ++t) {
    const TestTrack& track = tracks[t - 1];
    disc.starts.push_back(start);
    // Sectors after the tone are not written; the hole they leave reads as zeros, which is what
    // Frames expects there. Data tracks are written whole.
    const std::uint32_t written = track.audio ? std::min(track.toneSectors, track.sectors) : track.sectors;
    for (std::uint32_t s = 0; s < written; ++s) {
      for (std::uint64_t f = 0; f < kFrames; ++f) {
        for (int channel = 0; channel < 2; ++channel) {
          if (track.audio) {
            PutSample(&sector[f * 4 + channel * 2], TestSample(t, s * kFrames + f, channel), options.bigEndian);
          } else {
            // Non-zero filler, so a data track played as sound would not pass for the silence
            // DiscFrames expects.
            sector[f * 4 + channel * 2] = 0x5A;
            sector[f * 4 + channel * 2 + 1] = 0x7F;
          }
        }
      }
      // Widened before the multiplication, so that the byte offset is not worked out in 32 bits.
      const off_t at = static_cast<off_t>(start + s) * kSectorBytes;
      if (pwrite(fd, sector.data(), sector.size(), at) != static_cast<ssize_t>(sector.size())) {
        throw std::runtime_error("cannot write " + disc.bin);
      }
    }
    start += track.sectors;
  }
  // Gives the file its full length even when the last track ends in unwritten sectors, which would
  // otherwise be missing from the image.
  if (ftruncate(fd, static_cast<off_t>(start) * kSectorBytes) != 0) throw std::runtime_error("cannot size " + disc.bin);
  close(fd);

  // The bare file name, unless fileLine replaces it. A path without a slash is kept whole, as npos
  // + 1 wraps to 0.
  const std::string fileName =
      options.fileLine.empty() ? disc.bin.substr(disc.bin.find_last_of('/') + 1) : options.fileLine;
  std::string cue = options.extraHeader;
  cue += "FILE \"" + fileName + "\" " + (options.bigEndian ? "MOTOROLA" : "BINARY") + "\n";
  for (unsigned t = 1; t <= tracks.size(); ++t) {
    char line[32];
    std::snprintf(line, sizeof line, "  TRACK %02u ", t);
    cue += line;
    cue += tracks[t - 1].audio ? "AUDIO\n" : "MODE1/2352\n";
    // Extra lines, keyed by track number from 1, go between TRACK and its INDEX 01.
    if (const auto lines = options.trackLines.find(t); lines != options.trackLines.end()) cue += lines->second;
    cue += "    INDEX 01 " + Msf(disc.starts[t - 1]) + "\n";
  }
  WriteTextFile(disc.cue, cue);
  return disc;
}
