// SPDX-License-Identifier: GPL-3.0-or-later
// Steps, segment counts and the balance marker's place.
#include "mixer/mixer_levels.h"

#include "mixer/channel_strips.h"

#include <algorithm>

namespace {

constexpr int kMarkerCentreX = 455;
constexpr int kMarkerHalfWidth = 22;  // the scale's columns either side of its centre

std::uint32_t RangeOf(std::uint32_t minimum, std::uint32_t maximum) {
  return maximum > minimum ? maximum - minimum : 0;
}

// A card may report a level outside its own bounds; the steps measure from
// the bounds, so such a level counts as the nearer bound (an unsigned
// distance below the minimum would otherwise wrap and send the level round
// to the top).
void ClampToBounds(std::uint32_t& level, std::uint32_t minimum, std::uint32_t maximum) {
  level = std::clamp(level, minimum, std::max(minimum, maximum));
}

std::uint32_t StepUp(std::uint32_t level, std::uint32_t maximum, std::uint32_t step) {
  return maximum - level < step ? maximum : level + step;
}

std::uint32_t StepDown(std::uint32_t level, std::uint32_t minimum, std::uint32_t step) {
  return level - minimum < step ? minimum : level - step;
}

void ClampLevels(MixerChannel& ch) {
  ClampToBounds(ch.left, ch.minLeft, ch.maxLeft);
  ClampToBounds(ch.right, ch.minRight, ch.maxRight);
}

}  // namespace

std::uint32_t PanelChannelCount(std::uint32_t lineChannels) { return lineChannels >= 2 ? 2 : 1; }

std::uint32_t LevelStep(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t stepCount) {
  const std::uint32_t range = RangeOf(minimum, maximum);
  if (range == 0 || stepCount == 0) {
    return 0;
  }
  return std::max<std::uint32_t>(range / stepCount, 1);
}

int LitSegmentCount(std::uint32_t v, std::uint32_t m, std::uint32_t s) {
  // Sums are taken wide so that a range near the top of 32 bits cannot wrap.
  const std::uint64_t level = v;
  const std::uint64_t base = m;
  const std::uint64_t step = s;
  int lit = 0;  // at the minimum, and below it
  if (level > base && level <= base + 2 * step) {
    lit = 1;
  }
  for (int i = 2; i < kSegmentsPerBar; ++i) {
    if (base + i * step < level && level <= base + (i + 1) * step) {
      lit = i;
    }
  }
  // Measured from the minimum like the others: measured from 0, a range that
  // starts above sixteen steps would light the whole bar at every level.
  if (level > base + kSegmentsPerBar * step) {
    lit = kSegmentsPerBar;
  }
  return lit;
}

int BalanceMarkerX(const MixerChannel& ch) {
  const std::int64_t d = ch.channelCount == 2 ? std::int64_t{ch.right} - std::int64_t{ch.left} : 0;
  const std::int64_t r = std::max(RangeOf(ch.minLeft, ch.maxLeft), RangeOf(ch.minRight, ch.maxRight));
  // A control with a single level has no balance to show: the marker stands at the centre.
  if (r == 0) {
    return kMarkerCentreX;
  }
  const std::int64_t x = kMarkerCentreX + (d * 44 / 2) / r;
  // Levels outside the bounds must not put the marker beside the scale.
  return static_cast<int>(
      std::clamp<std::int64_t>(x, kMarkerCentreX - kMarkerHalfWidth, kMarkerCentreX + kMarkerHalfWidth));
}

bool StepLevels(MixerChannel& ch, StepDirection direction) {
  // The right level of a mono channel is shown nowhere and written nowhere,
  // so it takes no part in the limits: only the left level can stop a step.
  const bool stereo = ch.channelCount == 2;
  ClampLevels(ch);
  bool moved = false;
  if (direction == StepDirection::Up) {
    if (ch.left != ch.maxLeft && !(stereo && ch.right == ch.maxRight)) {
      ch.left = StepUp(ch.left, ch.maxLeft, ch.stepLeft);
      if (stereo) {
        ch.right = StepUp(ch.right, ch.maxRight, ch.stepRight);
      }
      moved = true;
    }
  } else {
    if (ch.left != ch.minLeft && !(stereo && ch.right == ch.minRight)) {
      ch.left = StepDown(ch.left, ch.minLeft, ch.stepLeft);
      if (stereo) {
        ch.right = StepDown(ch.right, ch.minRight, ch.stepRight);
      }
      moved = true;
    }
  }
  if (!stereo) {
    ch.right = kMonoRightLevel;
  }
  return moved;
}

bool StepBalanceLeftLevels(MixerChannel& ch) {
  if (ch.channelCount != 2) {
    return false;
  }
  ClampLevels(ch);
  if (ch.left - ch.minLeft < ch.right - ch.minRight) {
    ch.left = StepUp(ch.left, ch.maxLeft, ch.stepLeft);
    return true;
  }
  if (ch.right == 0) {
    return false;
  }
  ch.right = StepDown(ch.right, ch.minRight, ch.stepRight);
  return true;
}

bool StepBalanceRightLevels(MixerChannel& ch) {
  if (ch.channelCount != 2) {
    return false;
  }
  ClampLevels(ch);
  if (ch.right - ch.minRight < ch.left - ch.minLeft) {
    ch.right = StepUp(ch.right, ch.maxRight, ch.stepRight);
    return true;
  }
  if (ch.left == 0) {
    return false;
  }
  ch.left = StepDown(ch.left, ch.minLeft, ch.stepLeft);
  return true;
}
