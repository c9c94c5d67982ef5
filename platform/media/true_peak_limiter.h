// SPDX-License-Identifier: GPL-3.0-or-later
// A look-ahead limiter that keeps the true peak of a stereo stream at or
// below kCeilingDbtp, and leaves it untouched while it stays below.
//
// The peak between samples is what a converter makes of them, so each frame's
// level is taken at four times the rate (the frame and three points
// interpolated by a windowed sinc), as a true-peak meter reads it. The gain
// that frame needs is brought in smoothly over kAttackFrames before it (the
// look-ahead), held while the peaks go on and let go over kReleaseSeconds;
// both channels share it, so the stereo image stays where it was. Below the
// ceiling the gain is exactly 1 and the output is the input, kLatencyFrames
// later, bit for bit.
//
// Thread: one stream on one thread (the render thread); Process never
// allocates, locks or waits. The state is of fixed size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

class TruePeakLimiter {
 public:
  static constexpr double kCeilingDbtp = -1.0;
  // What the sound passes through: the interpolator's half length and the look-ahead.
  static constexpr std::size_t kInterpolatorTaps = 16;
  static constexpr std::size_t kAttackFrames = 64;  // 1.45 ms
  static constexpr std::size_t kLatencyFrames = kInterpolatorTaps / 2 + kAttackFrames - 1;
  static constexpr double kReleaseSeconds = 0.1;

  TruePeakLimiter();

  // Processes frames of interleaved stereo in place; what comes out is the
  // input of kLatencyFrames before, limited.
  void Process(float* stereo, std::size_t frames);
  // Forgets everything: the next output starts from silence.
  void Clear();
  // True while sound it was given is still on its way out.
  bool Holding() const { return heldFrames_ > 0; }
  // The gain on the frame that came out last (1 while nothing is limited).
  float Gain() const { return lastGain_; }

 private:
  float Step(float& left, float& right);  // one frame in, one out; returns the gain applied

  // The input, for the interpolator and the delay.
  static constexpr std::size_t kRing = 128;
  static_assert(kRing >= kLatencyFrames + kInterpolatorTaps && (kRing & (kRing - 1)) == 0);
  std::array<float, kRing> left_{}, right_{};
  std::size_t at_ = 0;
  // The gain each frame needs, its running minimum over the attack (a queue
  // of rising values) and that minimum's running mean.
  std::array<float, kAttackFrames> need_{};
  std::array<std::uint64_t, kAttackFrames> minimumQueue_{};
  std::size_t queueHead_ = 0, queueSize_ = 0;
  std::array<double, kAttackFrames> held_{};
  double heldSum_ = kAttackFrames;
  std::size_t heldBelowOne_ = 0;  // how many of held_ are not exactly 1
  std::uint64_t frame_ = 0;
  double released_ = 1.0;  // the held gain, on its way back to 1
  float lastGain_ = 1.0f;
  std::size_t heldFrames_ = 0;
};
