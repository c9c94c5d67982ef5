// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/level_taper.h"

#include <algorithm>
#include <cmath>

// Turns a fader level into a linear gain along a straight line in decibels: half the maximum gives
// -24 dB, about 0.063.
float LevelToGain(std::uint32_t level, std::uint32_t maximum) {
  if (level == 0 || maximum == 0) return 0.0f;
  const double fraction = static_cast<double>(std::min(level, maximum)) / maximum;
  const double decibels = -kTaperRangeDb * (1.0 - fraction);
  return static_cast<float>(std::pow(10.0, decibels / 20.0));
}
