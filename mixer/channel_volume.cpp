// SPDX-License-Identifier: GPL-3.0-or-later
// A channel's level as one fraction, for a volume the desktop reads and sets.
#include <algorithm>
#include <cassert>
#include <cmath>

#include "mixer/mixer_device.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"

namespace {

// 0 at the minimum, 1 at the maximum; a level outside the bounds counts as the nearer one.
double Fraction(std::uint32_t level, std::uint32_t minimum, std::uint32_t maximum) {
  if (maximum <= minimum) return 0.0;
  const std::uint32_t held = std::clamp(level, minimum, maximum);
  return static_cast<double>(held - minimum) / static_cast<double>(maximum - minimum);
}

std::uint32_t LevelAt(double fraction, std::uint32_t minimum, std::uint32_t maximum) {
  if (maximum <= minimum) return minimum;
  return minimum + static_cast<std::uint32_t>(std::lround(fraction * static_cast<double>(maximum - minimum)));
}

bool Stereo(const MixerChannel& ch) { return ch.channelCount == 2; }

}  // namespace

double ChannelVolumeFraction(int channel) {
  assert(channel >= 0 && channel < kChannelCount);
  if (channel < 0 || channel >= kChannelCount) return 0.0;
  const MixerChannel& ch = Mixer.channels[channel];
  const double left = Fraction(ch.left, ch.minLeft, ch.maxLeft);
  return Stereo(ch) ? std::max(left, Fraction(ch.right, ch.minRight, ch.maxRight)) : left;
}

void SetChannelVolumeFraction(int channel, double fraction) {
  assert(channel >= 0 && channel < kChannelCount);
  if (channel < 0 || channel >= kChannelCount) return;
  fraction = std::clamp(fraction, 0.0, 1.0);
  MixerChannel& ch = Mixer.channels[channel];
  double left = Fraction(ch.left, ch.minLeft, ch.maxLeft);
  double right = Stereo(ch) ? Fraction(ch.right, ch.minRight, ch.maxRight) : 0.0;
  // The louder side takes the fraction and the other keeps its share of it,
  // so the balance stays; from silence both sides rise alike.
  const double louder = std::max(left, right);
  if (louder > 0.0) {
    left = left / louder * fraction;
    right = right / louder * fraction;
  } else {
    left = right = fraction;
  }
  const std::uint32_t newLeft = LevelAt(left, ch.minLeft, ch.maxLeft);
  const std::uint32_t newRight = Stereo(ch) ? LevelAt(right, ch.minRight, ch.maxRight) : ch.right;
  if (newLeft == ch.left && newRight == ch.right) return;
  ch.left = newLeft;
  ch.right = newRight;
  WriteChannelLevels(channel);
  DrawChannelBars(channel);
}
