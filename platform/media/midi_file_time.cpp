// SPDX-License-Identifier: GPL-3.0-or-later
// Times of a song through its tempo map.
#include <algorithm>
#include <limits>

#include "platform/media/midi_file.h"

namespace {

// The tempo point in effect at tick.
const MidiTempoPoint* PointAt(const MidiSong& song, std::uint32_t tick) {
  // Only a song without a tempo map gets null, and the callers then use the default tempo.
  if (song.tempoMap.empty()) return nullptr;
  // The search finds the first point past tick, so the one before it governs, and a change exactly
  // at tick already counts.
  auto after = std::upper_bound(song.tempoMap.begin(), song.tempoMap.end(), tick,
                                [](std::uint32_t t, const MidiTempoPoint& p) { return t < p.tick; });
  return after == song.tempoMap.begin() ? &song.tempoMap.front() : &*(after - 1);
}

}  // namespace

// Dividing once, at the end, keeps rounding from adding up over tempo changes. With 480 ticks per
// quarter at the default tempo, tick 720 gives 720 * 500000 / 480 = 750000.
std::uint64_t MidiTickToMicroseconds(const MidiSong& song, std::uint32_t tick) {
  if (song.ticksPerQuarter == 0) return 0;
  const MidiTempoPoint fallback;
  const MidiTempoPoint* point = PointAt(song, tick);
  if (point == nullptr) point = &fallback;
  const std::uint64_t scaled = point->scaledTime + std::uint64_t{tick - std::min(tick, point->tick)} * point->tempo;
  return scaled / song.ticksPerQuarter;
}

std::uint32_t MidiMicrosecondsToTick(const MidiSong& song, std::uint64_t microseconds) {
  if (song.ticksPerQuarter == 0) return 0;
  // The product below would overflow 64 bits; a time that large lies past any song the reader lets
  // through.
  if (microseconds > std::numeric_limits<std::uint64_t>::max() / song.ticksPerQuarter) return song.endTick;
  const std::uint64_t target = microseconds * song.ticksPerQuarter;
  const MidiTempoPoint fallback;
  const MidiTempoPoint* point = &fallback;
  if (!song.tempoMap.empty()) {
    auto after = std::upper_bound(song.tempoMap.begin(), song.tempoMap.end(), target,
                                  [](std::uint64_t t, const MidiTempoPoint& p) { return t < p.scaledTime; });
    point = after == song.tempoMap.begin() ? &song.tempoMap.front() : &*(after - 1);
  }
  // Rounding down gives the last tick at or before the time. The divisor is not zero because the
  // reader drops tempo events of value zero.
  const std::uint64_t tick = point->tick + (target - std::min(target, point->scaledTime)) / point->tempo;
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(tick, song.endTick));
}

std::uint32_t MidiTempoAt(const MidiSong& song, std::uint32_t tick) {
  const MidiTempoPoint* point = PointAt(song, tick);
  return point == nullptr ? kDefaultMidiTempo : point->tempo;
}

std::uint64_t MidiSongMilliseconds(const MidiSong& song) { return MidiTickToMicroseconds(song, song.endTick) / 1000; }
