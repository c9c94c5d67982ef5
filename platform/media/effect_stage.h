// SPDX-License-Identifier: GPL-3.0-or-later
// The effect stage: what the sound chip's surround, 3D or KSound mode does to
// the sound, applied to the engine's output after the master gain.
//
// - Surround: each channel is fed to the other delayed by kCrossfeedDelayFrames
//   (about 0.3 ms, the time sound takes around the head) and low-passed (the
//   head's shadow), as a listener hears a pair of speakers; on headphones the
//   image moves out of the head to the front, on speakers it grows beyond them.
//   The sum is scaled so that a centred sound keeps its level.
// - Wide3D: the side signal (L - R) above kSideHighPassHz is raised and the
//   mid a little lowered, by strength: the stereo image widens.
// - KSound: each channel gains a low-passed copy below kBassCutoffHz (bass)
//   and a band around kPresenceHz (presence), by level.
//
// Every effect is heard at the loudness of bypass: a level compensation
// (effect::LoudnessMatch) measures the input's and the effect's loudness
// after BS.1770 and takes back the difference, slowly, so turning an effect
// on changes how the sound is spread and coloured, not how loud it is.
//
// Level 0, or kind None, is bypass: the output is the input, bit for bit.
// A change of kind or level glides over Ramp::kFrames frames, so switching is
// free of clicks. While any effect is active a stereo-linked limiter
// (effect::Limiter) holds what the effect adds below full scale with a
// smoothly moving gain, so nothing clips hard and nothing goes beyond 1.
//
// Thread: Process runs on the audio thread (it never allocates, locks or
// waits); the stage reads its setting from the EffectControl it was made
// with, which any thread may set. One stage serves one stream.
#pragma once

#include <array>
#include <cstddef>

#include "platform/media/effect_control.h"
#include "platform/media/effect_filters.h"
#include "platform/media/effect_loudness.h"

// The strengths of one level of one kind; zero everywhere means bypass.
struct EffectAmounts {
  float crossfeed = 0.0f;  // gain of the delayed, filtered other channel
  float sideBoost = 0.0f;  // added share of the high-passed side signal
  float midCut = 0.0f;     // share taken off the mid signal
  float bass = 0.0f;       // added share of the low-passed signal
  float presence = 0.0f;   // added share of the band around kPresenceHz
};

// The table the stage follows: amounts of kind at level (bypass for a level
// the kind does not have).
EffectAmounts AmountsOf(EffectSetting setting);

class EffectStage {
 public:
  static constexpr unsigned kRate = 44100;
  static constexpr std::size_t kCrossfeedDelayFrames = 13;
  static constexpr double kCrossfeedCutoffHz = 700.0;
  static constexpr double kSideHighPassHz = 150.0;
  static constexpr double kBassCutoffHz = 100.0;
  static constexpr double kPresenceHz = 3200.0;

  explicit EffectStage(const EffectControl& control = SharedEffectControl());

  // Processes frames of interleaved stereo in place.
  void Process(float* stereo, std::size_t frames);
  // True while the stage passes the sound untouched.
  bool AtRest() const;
  // The level compensation's gain on the last frame (1 at rest).
  float Compensation() const { return compensation_; }

 private:
  void Follow(EffectSetting setting);
  void Clear();

  const EffectControl& control_;
  EffectSetting heard_{};
  effect::Ramp crossfeed_, sideBoost_, midCut_, bass_, presence_;

  // Crossfeed: a ring of the last frames of each channel, and the shadows.
  static constexpr std::size_t kRing = 16;
  static_assert(kRing > kCrossfeedDelayFrames && (kRing & (kRing - 1)) == 0);
  std::array<float, kRing> ringLeft_{}, ringRight_{};
  std::size_t ringAt_ = 0;
  effect::OnePoleLowPass shadowLeft_, shadowRight_;
  // Widening: the side's low part, taken off before the boost.
  effect::OnePoleLowPass sideLow_;
  // KSound.
  effect::Biquad bassLeft_, bassRight_, presenceLeft_, presenceRight_;
  // The level compensation, and how much of it applies: it glides in and out with the effect.
  effect::LoudnessMatch match_;
  effect::Ramp matched_;
  float compensation_ = 1.0f;
  effect::Limiter limiter_;
};
