// SPDX-License-Identifier: GPL-3.0-or-later
// The small filters the effect stage is made of: a one-pole low-pass, a
// biquad (low-pass, high-pass, high shelf and constant-peak band-pass after
// the well-known audio EQ cookbook formulas), and a linear ramp that moves a parameter to its target
// in a fixed number of frames. All are plain values: no allocation, no lock.
#pragma once

#include <cmath>
#include <numbers>

namespace effect {

constexpr double kRate = 44100.0;

// Denormal numbers make filters that decay into silence very slow.
inline float Flushed(float x) { return std::fabs(x) < 1e-20f ? 0.0f : x; }

struct OnePoleLowPass {
  float a = 0.0f;  // feedback, exp(-2 pi fc / fs)
  float y = 0.0f;

  static OnePoleLowPass At(double cutoffHz) {
    OnePoleLowPass f;
    f.a = static_cast<float>(std::exp(-2.0 * std::numbers::pi * cutoffHz / kRate));
    return f;
  }
  float Step(float x) {
    y = (1.0f - a) * x + a * y;
    return y;
  }
  void Clear() { y = 0.0f; }
  void Flush() { y = Flushed(y); }
};

struct Biquad {
  float b0 = 0, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;  // transposed direct form II

  static Biquad LowPass(double cutoffHz, double q) {
    const double w = 2.0 * std::numbers::pi * cutoffHz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    return Make((1.0 - c) / 2.0 / a0, (1.0 - c) / a0, (1.0 - c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
  }
  // Unity gain at the centre.
  static Biquad BandPass(double centreHz, double q) {
    const double w = 2.0 * std::numbers::pi * centreHz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    return Make(alpha / a0, 0.0, -alpha / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
  }
  static Biquad HighPass(double cutoffHz, double q) {
    const double w = 2.0 * std::numbers::pi * cutoffHz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double a0 = 1.0 + alpha;
    return Make((1.0 + c) / 2.0 / a0, -(1.0 + c) / a0, (1.0 + c) / 2.0 / a0, -2.0 * c / a0, (1.0 - alpha) / a0);
  }
  static Biquad HighShelf(double cornerHz, double q, double gainDb) {
    const double a = std::pow(10.0, gainDb / 40.0);
    const double w = 2.0 * std::numbers::pi * cornerHz / kRate;
    const double alpha = std::sin(w) / (2.0 * q);
    const double c = std::cos(w);
    const double root = 2.0 * std::sqrt(a) * alpha;
    const double a0 = (a + 1.0) - (a - 1.0) * c + root;
    return Make(a * ((a + 1.0) + (a - 1.0) * c + root) / a0, -2.0 * a * ((a - 1.0) + (a + 1.0) * c) / a0,
                a * ((a + 1.0) + (a - 1.0) * c - root) / a0, 2.0 * ((a - 1.0) - (a + 1.0) * c) / a0,
                ((a + 1.0) - (a - 1.0) * c - root) / a0);
  }
  float Step(float x) {
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  void Clear() { z1 = z2 = 0.0f; }
  void Flush() {
    z1 = Flushed(z1);
    z2 = Flushed(z2);
  }

 private:
  static Biquad Make(double b0, double b1, double b2, double a1, double a2) {
    Biquad f;
    f.b0 = static_cast<float>(b0);
    f.b1 = static_cast<float>(b1);
    f.b2 = static_cast<float>(b2);
    f.a1 = static_cast<float>(a1);
    f.a2 = static_cast<float>(a2);
    return f;
  }
};

// A parameter that glides to a new target over kFrames frames and then sits
// exactly on it, so a stage whose parameters are all back at zero is known
// to be at rest.
struct Ramp {
  static constexpr int kFrames = 1024;  // about 23 ms
  float value = 0.0f;
  float target = 0.0f;
  float step = 0.0f;
  int remaining = 0;

  void MoveTo(float to) {
    if (to == target) return;
    target = to;
    remaining = kFrames;
    step = (target - value) / static_cast<float>(kFrames);
  }
  float Next() {
    if (remaining > 0) {
      value = --remaining == 0 ? target : value + step;
    }
    return value;
  }
  bool AtRest() const { return remaining == 0; }
  bool Idle() const { return remaining == 0 && value == 0.0f; }
};

// The peak of a signal: it follows a rise at once, holds for holdFrames and
// then falls exponentially. A peak within rounding of the held one holds it
// again, so a steady tone keeps a steady value.
struct PeakFollower {
  float value = 0.0f;
  int hold = 0;

  void Step(float peak, int holdFrames, float fall) {
    if (peak >= value) {
      value = peak;
      hold = holdFrames;
    } else if (peak >= value * 0.9999f) {
      hold = holdFrames;
    } else if (hold > 0) {
      --hold;
    } else {
      value = std::fmax(peak, value * fall);
    }
  }
  void Clear() {
    value = 0.0f;
    hold = 0;
  }
};

// A stereo-linked limiter for what an effect adds: while the effect works
// it holds the peaks at kThreshold with a gain that moves smoothly (fast
// down, slowly up), and a last instant stage keeps every sample within full
// scale for the rare attack the smooth gain is too slow for. When the effect
// has stopped the gain returns to exactly 1: the input itself (within full
// scale) needs no limiting.
struct Limiter {
  static constexpr float kThreshold = 0.89f;  // -1 dB
  static constexpr int kHoldFrames = 1764;    // 40 ms, longer than a bass period
  PeakFollower peak;
  float gain = 1.0f;
  float attack = 0.0f, release = 0.0f, fall = 0.0f;

  static Limiter Make() {
    Limiter l;
    l.attack = static_cast<float>(std::exp(-1.0 / (0.0005 * kRate)));  // 0.5 ms
    l.release = static_cast<float>(std::exp(-1.0 / (0.050 * kRate)));  // 50 ms
    l.fall = static_cast<float>(std::exp(-1.0 / (0.150 * kRate)));     // 150 ms
    return l;
  }

  void Step(bool effectOn, float& left, float& right) {
    peak.Step(std::fmax(std::fabs(left), std::fabs(right)), kHoldFrames, fall);
    const float target = effectOn && peak.value > kThreshold ? kThreshold / peak.value : 1.0f;
    gain = target + (gain - target) * (target < gain ? attack : release);
    if (target == 1.0f && gain > 0.9999f) gain = 1.0f;  // a step of 0.001 dB
    left *= gain;
    right *= gain;
    const float over = std::fmax(std::fabs(left), std::fabs(right));
    if (over > 1.0f) {
      left = std::fmin(std::fmax(left / over, -1.0f), 1.0f);
      right = std::fmin(std::fmax(right / over, -1.0f), 1.0f);
    }
  }
  bool AtRest() const { return gain == 1.0f; }
  void Clear() {
    peak.Clear();
    gain = 1.0f;
  }
};

}  // namespace effect
