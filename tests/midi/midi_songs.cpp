// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/midi/midi_songs.h"

#include <algorithm>
#include <cmath>

namespace {

// Builds small MIDI files in memory and measures the sound rendered from them. The song builders
// turn milliseconds into ticks, join events into tracks and put a header in front. The measuring
// functions take interleaved stereo samples, left first, and the pitch search assumes 44100 frames
// a second. Tests cut out a stretch with Frames before they ask for its level or pitch.
std::uint32_t Ticks(unsigned ms) { return static_cast<std::uint32_t>(ms * 24 / 25); }

}  // namespace

// The note's length is the difference of two rounded tick counts, so it ends at Ticks(endMs): 100
// to 1000 ms gives deltas of 96 and 864. An endMs below leadMs would wrap the unsigned
// subtraction. The events in before must bring their own delta times.
Bytes NoteSong(unsigned program, unsigned key, unsigned leadMs, unsigned endMs, unsigned channel, const Bytes& before) {
  const auto status = [channel](unsigned kind) { return static_cast<std::uint8_t>(kind | channel); };
  const Bytes events = Cat({
      {0x00, status(0xC0), static_cast<std::uint8_t>(program)},
      before,
      Vlq(Ticks(leadMs)),
      {status(0x90), static_cast<std::uint8_t>(key), 100},
      Vlq(Ticks(endMs) - Ticks(leadMs)),
      {status(0x80), static_cast<std::uint8_t>(key), 0},
      EndOfTrack(0),
  });
  return Cat({Header(0, 1, 480), Track(events)});
}

Bytes HourLongSong() {
  // 60 s at 120 beats a minute is 57600 ticks; 3663 s at 60 is 1758240 more.
  const Bytes conductor = Cat({TempoEvent(0, 500000), TempoEvent(57600, 1000000), EndOfTrack(1758240)});
  const Bytes notes = Cat({{0x00, 0xC0, 0x00, 0x00, 0x90, 60, 100}, Vlq(960), {0x80, 60, 0}, EndOfTrack(0)});
  return Cat({Header(1, 2, 480), Track(conductor), Track(notes)});
}

double ChannelRms(const std::vector<float>& stereo, int channel) {
  double sum = 0.0;
  std::size_t n = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2, ++n)
    sum += double{stereo[i]} * stereo[i];
  return n == 0 ? 0.0 : std::sqrt(sum / static_cast<double>(n));
}

// The root mean square over both channels together: 0.5 on each side gives 0.5, 0.5 on one side
// alone about 0.35.
double Loudness(const std::vector<float>& stereo) {
  return std::hypot(ChannelRms(stereo, 0), ChannelRms(stereo, 1)) / std::sqrt(2.0);
}

double Pitch(const std::vector<float>& stereo, double* confidence) {
  std::vector<double> x;
  for (std::size_t i = 0; i < stereo.size(); i += 2) x.push_back(stereo[i]);
  const std::size_t minLag = 44100 / 2000;
  const std::size_t maxLag = 44100 / 60;
  // Fewer than 1470 frames, about 33 ms, give 0 and leave confidence as the caller set it.
  if (x.size() < 2 * maxLag) return 0.0;
  const std::size_t n = x.size() - maxLag;
  const auto correlation = [&](std::size_t lag) {
    double xy = 0.0, xx = 0.0, yy = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
      xy += x[i] * x[i + lag];
      xx += x[i] * x[i];
      yy += x[i + lag] * x[i + lag];
    }
    return xx > 0.0 && yy > 0.0 ? xy / std::sqrt(xx * yy) : 0.0;
  };
  std::vector<double> r(maxLag + 2, 0.0);
  for (std::size_t lag = minLag - 1; lag <= maxLag + 1; ++lag) r[lag] = correlation(lag);
  // The first lag whose peak comes near the best one: the fundamental, not an octave below it.
  const double best = *std::max_element(r.begin() + static_cast<std::ptrdiff_t>(minLag), r.end() - 1);
  std::size_t lag = minLag;
  for (std::size_t l = minLag; l <= maxLag; ++l) {
    // A4 repeats about every 100 samples, so it peaks near 100, 200 and 300; the first of them is
    // taken.
    if (r[l] >= r[l - 1] && r[l] >= r[l + 1] && r[l] > 0.9 * best) {
      lag = l;
      break;
    }
  }
  // A parabola through the peak and its neighbours finds it between samples.
  const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
  const double denominator = a - 2 * b + c;
  // With a = 0.90, b = 0.99 and c = 0.96 the shift is 0.25, so lag 100 becomes 100.25.
  const double shift = denominator != 0.0 ? 0.5 * (a - c) / denominator : 0.0;
  if (confidence != nullptr) *confidence = b;
  return 44100.0 / (static_cast<double>(lag) + shift);
}

std::vector<float> Frames(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  // Positions count frames; an end past the sound is clipped to its last frame.
  to = std::min(to, stereo.size() / 2);
  if (from >= to) return {};
  return {stereo.begin() + static_cast<std::ptrdiff_t>(2 * from), stereo.begin() + static_cast<std::ptrdiff_t>(2 * to)};
}
