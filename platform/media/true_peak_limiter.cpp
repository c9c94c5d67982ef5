// SPDX-License-Identifier: GPL-3.0-or-later
// The limiter. Sections: the interpolator; one frame; blocks.
#include "platform/media/true_peak_limiter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr std::size_t kPhases = 4;  // the peak is read at four times the rate
constexpr std::size_t kTaps = TruePeakLimiter::kInterpolatorTaps;
constexpr std::size_t kHalf = kTaps / 2;
constexpr double kRate = 44100.0;
// A little under the ceiling: a meter's interpolator reads a little differently from ours,
// and the gain moves between the frames it was reckoned for.
constexpr double kMarginDb = 0.15;

using Phase = std::array<float, kTaps>;

// Tap m of phase p weighs frame s - kHalf + 1 + m for the point p / kPhases after frame s:
// a sinc under a Blackman window, each phase scaled to pass a constant unchanged.
const std::array<Phase, kPhases - 1>& Interpolator() {
  static const std::array<Phase, kPhases - 1> phases = [] {
    std::array<Phase, kPhases - 1> made{};
    for (std::size_t p = 1; p < kPhases; ++p) {
      const double offset = static_cast<double>(p) / kPhases;
      double sum = 0.0;
      std::array<double, kTaps> taps{};
      for (std::size_t m = 0; m < kTaps; ++m) {
        const double x = static_cast<double>(m) - static_cast<double>(kHalf - 1) - offset;  // distance in frames
        const double sinc = std::sin(std::numbers::pi * x) / (std::numbers::pi * x);
        const double w = 2.0 * std::numbers::pi * (x + kHalf) / (2.0 * kHalf);
        const double window = 0.42 - 0.5 * std::cos(w) + 0.08 * std::cos(2.0 * w);
        taps[m] = sinc * window;
        sum += taps[m];
      }
      for (std::size_t m = 0; m < kTaps; ++m) made[p - 1][m] = static_cast<float>(taps[m] / sum);
    }
    return made;
  }();
  return phases;
}

const float kCeiling = static_cast<float>(std::pow(10.0, (TruePeakLimiter::kCeilingDbtp - kMarginDb) / 20.0));
const double kReleaseFactor = std::exp(-1.0 / (TruePeakLimiter::kReleaseSeconds * kRate));
// A gain this close to 1 is 1: a step of a thousandth of a decibel.
constexpr double kUnity = 1.0 - 1e-4;

}  // namespace

TruePeakLimiter::TruePeakLimiter() { Clear(); }

void TruePeakLimiter::Clear() {
  left_.fill(0.0f);
  right_.fill(0.0f);
  at_ = 0;
  need_.fill(1.0f);
  queueHead_ = queueSize_ = 0;
  held_.fill(1.0);
  heldSum_ = kAttackFrames;
  heldBelowOne_ = 0;
  frame_ = 0;
  released_ = 1.0;
  lastGain_ = 1.0f;
  heldFrames_ = 0;
}

// --- one frame ----------------------------------------------------------------

float TruePeakLimiter::Step(float& left, float& right) {
  constexpr std::size_t kMask = kRing - 1;
  left_[at_] = left;
  right_[at_] = right;
  if (left != 0.0f || right != 0.0f) heldFrames_ = kLatencyFrames + 1;

  // The peak of the stretch from frame s = now - kHalf to the next one.
  const std::size_t s = (at_ - kHalf) & kMask;
  float peak = std::max(std::fabs(left_[s]), std::fabs(right_[s]));
  for (const Phase& phase : Interpolator()) {
    float l = 0.0f, r = 0.0f;
    for (std::size_t m = 0; m < kTaps; ++m) {
      const std::size_t i = (s - (kHalf - 1) + m) & kMask;
      l += phase[m] * left_[i];
      r += phase[m] * right_[i];
    }
    peak = std::max(peak, std::max(std::fabs(l), std::fabs(r)));
  }
  const float need = peak > kCeiling ? kCeiling / peak : 1.0f;

  // The least gain needed over the attack, each new frame's need coming in at
  // the queue's back and the frames gone by leaving at its front.
  const std::uint64_t frame = frame_++;
  if (queueSize_ > 0 && minimumQueue_[queueHead_] + kAttackFrames <= frame) {
    queueHead_ = (queueHead_ + 1) % kAttackFrames;
    --queueSize_;
  }
  need_[frame % kAttackFrames] = need;
  while (queueSize_ > 0) {
    const std::size_t back = (queueHead_ + queueSize_ - 1) % kAttackFrames;
    if (need_[minimumQueue_[back] % kAttackFrames] < need) break;
    --queueSize_;
  }
  minimumQueue_[(queueHead_ + queueSize_) % kAttackFrames] = frame;
  ++queueSize_;
  const double least = need_[minimumQueue_[queueHead_] % kAttackFrames];

  // Held down at once, let go slowly; never above what the frames ahead need.
  released_ = std::min(least, 1.0 - (1.0 - released_) * kReleaseFactor);
  if (released_ >= kUnity) released_ = 1.0;

  // Its mean over the attack: the gain glides down to the frame that needs it.
  const std::size_t slot = frame % kAttackFrames;
  heldBelowOne_ += (released_ != 1.0) - (held_[slot] != 1.0);
  heldSum_ += released_ - held_[slot];
  held_[slot] = released_;
  if (heldBelowOne_ == 0) heldSum_ = kAttackFrames;  // the sum of ones, without the rounding of the way there
  const float gain = heldBelowOne_ == 0 ? 1.0f : static_cast<float>(heldSum_ / kAttackFrames);

  const std::size_t out = (at_ - kLatencyFrames) & kMask;
  left = left_[out] * gain;
  right = right_[out] * gain;
  at_ = (at_ + 1) & kMask;
  if (heldFrames_ > 0) --heldFrames_;
  return gain;
}

// --- blocks ---------------------------------------------------------------------

void TruePeakLimiter::Process(float* stereo, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) lastGain_ = Step(stereo[2 * f], stereo[2 * f + 1]);
}
