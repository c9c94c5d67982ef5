// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/sequencer/band_songs.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// Builds two complete MIDI songs in memory from plain lists of timed messages. Each song function
// queues its channel setup first and then its notes with absolute ticks, and hands the list to
// SongOf. SongOf sorts the list, turns ticks into deltas and frames the result as a file with one
// track. Setup has to come before the notes, because both use tick 0 and the sort keeps insertion
// order there.
constexpr std::uint32_t kQuarter = 480;
constexpr std::uint32_t kEighth = kQuarter / 2;

struct Timed {
  std::uint32_t tick;
  Bytes message;
};

// One format 0 track of the events in time order, a note's end before another's start at the same tick.
Bytes SongOf(std::vector<Timed> events, std::uint32_t tempo, std::uint32_t endTick) {
  // The stable sort keeps the setup messages ahead of the notes queued after them at tick 0. The
  // comparison reads message[0], so no message may be empty.
  std::stable_sort(events.begin(), events.end(), [](const Timed& a, const Timed& b) {
    if (a.tick != b.tick) return a.tick < b.tick;
    return (a.message[0] & 0xF0) == 0x80 && (b.message[0] & 0xF0) != 0x80;
  });
  Bytes track = TempoEvent(0, tempo);
  std::uint32_t at = 0;
  for (const Timed& event : events) {
    track = Cat({track, Vlq(event.tick - at), event.message});
    at = event.tick;
  }
  // Ticks are unsigned, so endTick must not lie before the last event; otherwise this difference
  // wraps to a huge delta.
  track = Cat({track, EndOfTrack(endTick - at)});
  return Cat({Header(0, 1, kQuarter), Track(track)});
}

// The release comes 20 ticks before to: a quarter from 480 to 960 ends at 940, so the same key can
// start again at 960. The span must be longer than 20 ticks.
void Note(std::vector<Timed>& events, int channel, int key, int velocity, std::uint32_t from, std::uint32_t to) {
  const auto c = static_cast<std::uint8_t>(channel);
  events.push_back(
      {from,
       {static_cast<std::uint8_t>(0x90 | c), static_cast<std::uint8_t>(key), static_cast<std::uint8_t>(velocity)}});
  events.push_back({to - 20, {static_cast<std::uint8_t>(0x80 | c), static_cast<std::uint8_t>(key), 0}});
}

void Setup(std::vector<Timed>& events, int channel, int program, int volume, int pan) {
  const auto c = static_cast<std::uint8_t>(channel);
  // Channels count from zero here, so 9 is the drum channel, which gets no program change.
  if (channel != 9) events.push_back({0, {static_cast<std::uint8_t>(0xC0 | c), static_cast<std::uint8_t>(program)}});
  events.push_back({0, {static_cast<std::uint8_t>(0xB0 | c), 7, static_cast<std::uint8_t>(volume)}});
  events.push_back({0, {static_cast<std::uint8_t>(0xB0 | c), 10, static_cast<std::uint8_t>(pan)}});
}

}  // namespace

Bytes BandSong() {
  // D minor, G, C, A minor, twice.
  struct Bar {
    int bass;
    int chord[3];
  };
  static const Bar kBars[] = {{38, {62, 65, 69}}, {43, {62, 67, 71}}, {36, {60, 64, 67}}, {45, {60, 64, 69}}};
  static const int kTune[] = {74, 76, 77, 79, 81, 79, 77, 76, 74, 72, 71, 72, 74, 76, 72, 69};
  std::vector<Timed> events;
  Setup(events, 0, 0, 100, 54);   // piano
  Setup(events, 1, 32, 100, 64);  // acoustic bass
  Setup(events, 2, 73, 100, 76);  // flute
  Setup(events, 9, 0, 100, 64);   // drums
  for (std::uint32_t bar = 0; bar < 8; ++bar) {
    const Bar& b = kBars[bar % 4];
    const std::uint32_t start = bar * 4 * kQuarter;
    for (std::uint32_t beat = 0; beat < 4; ++beat) {
      const std::uint32_t at = start + beat * kQuarter;
      for (int key : b.chord) Note(events, 0, key, beat % 2 == 0 ? 100 : 90, at, at + kQuarter);
      // The third beat plays the fifth above the root, such as 45 over 38.
      Note(events, 1, beat == 2 ? b.bass + 7 : b.bass, 105, at, at + kQuarter);
      Note(events, 9, beat % 2 == 0 ? 36 : 38, beat % 2 == 0 ? 110 : 100, at, at + kEighth);
      Note(events, 9, 42, 90, at, at + kEighth);
      Note(events, 9, 42, 95, at + kEighth, at + kQuarter);
    }
    for (std::uint32_t half = 0; half < 2; ++half) {
      // Two half notes a bar over eight bars use indices 0 to 15, the whole tune once.
      const int key = kTune[(bar * 2 + half) % 16];
      Note(events, 2, key, half == 0 ? 110 : 100, start + half * 2 * kQuarter, start + (half + 1) * 2 * kQuarter);
    }
  }
  // Two quarters of rest follow the eight bars: 15360 + 960 = 16320 ticks.
  return SongOf(std::move(events), 545455, 8 * 4 * kQuarter + 2 * kQuarter);
}

Bytes DenseSong() {
  static const int kPrograms[] = {61, 16, 30, 48, 62, 17, 29, 49, 56, 0, 19, 57, 81, 50, 60, 34};
  std::vector<Timed> events;
  for (int channel = 0; channel < 16; ++channel) {
    Setup(events, channel, kPrograms[channel], 127, channel * 8);
    events.push_back({0, {static_cast<std::uint8_t>(0xB0 | channel), 11, 127}});
  }
  for (std::uint32_t beat = 0; beat < 8; ++beat) {
    const std::uint32_t at = beat * kQuarter;
    for (int channel = 0; channel < 16; ++channel) {
      if (channel == 9) {
        for (int key : {36, 38, 49, 57}) Note(events, 9, key, 127, at, at + kEighth);
        continue;
      }
      // Roots spread over four octaves and rise a fourth on odd beats, so keys run from 36 to 72 +
      // 5 + 12 = 89.
      const int root = 36 + (channel % 4) * 12 + (beat % 2 == 0 ? 0 : 5);
      for (int step : {0, 4, 7, 12}) Note(events, channel, root + step, 127, at, at + kQuarter);
    }
  }
  return SongOf(std::move(events), 500000, 8 * kQuarter + kQuarter);
}
