// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/cd/tone_track.h"

#include <algorithm>
#include <cmath>

int ToneTrack(const std::vector<float>& samples, std::size_t firstFrame, std::size_t frames) {
  const std::size_t available = samples.size() / 2;
  const std::size_t end = std::min(available, firstFrame + frames);
  if (end <= firstFrame) {
    return 0;
  }
  const auto n = static_cast<double>(end - firstFrame);
  double energy = 0.0;
  for (std::size_t f = firstFrame; f < end; ++f) {
    energy += double{samples[2 * f]} * samples[2 * f];
  }
  if (energy < 1e-6) {
    return 0;
  }
  // Goertzel at each track's tone; the strongest wins if it holds a fair part
  // of the energy (a pure tone puts about n / 2 times the energy in its bin).
  int best = 0;
  double bestPower = 0.0;
  for (int track = 1; track <= 40; ++track) {
    const double c = 2.0 * std::cos(2.0 * M_PI * 441.0 * track / 44100.0);
    double s1 = 0.0, s2 = 0.0;
    for (std::size_t f = firstFrame; f < end; ++f) {
      const double s0 = samples[2 * f] + c * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - c * s1 * s2;
    if (power > bestPower) {
      bestPower = power;
      best = track;
    }
  }
  return bestPower > energy * n / 16.0 ? best : 0;
}
