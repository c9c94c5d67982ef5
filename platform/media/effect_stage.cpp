// SPDX-License-Identifier: GPL-3.0-or-later
// The effect stage. Sections: the level table; following the control; one
// block.
#include "platform/media/effect_stage.h"

#include <algorithm>
#include <cmath>

// --- the level table ----------------------------------------------------------

namespace {

// Rows: level 0 (bypass) to 4. Surround's crossfeed is -9, -6, -4.5 and -3 dB;
// Wide3D raises the side by 3, 5, 7 and 9 dB over the mid; KSound lifts the
// bass by 3, 6 and 8 dB and the presence band by 1.5, 3 and 4.5 dB.
constexpr EffectAmounts kAmounts[static_cast<int>(EffectKind::Count)][kEffectLevels] = {
    // None
    {{}, {}, {}, {}, {}},
    // Surround
    {{}, {.crossfeed = 0.355f}, {.crossfeed = 0.501f}, {.crossfeed = 0.596f}, {.crossfeed = 0.708f}},
    // Wide3D
    {{},
     {.sideBoost = 0.37f, .midCut = 0.03f},
     {.sideBoost = 0.68f, .midCut = 0.06f},
     {.sideBoost = 1.02f, .midCut = 0.10f},
     {.sideBoost = 1.40f, .midCut = 0.14f}},
    // KSound
    {{}, {.bass = 0.41f, .presence = 0.19f}, {.bass = 1.0f, .presence = 0.41f}, {.bass = 1.51f, .presence = 0.68f}, {}},
};

}  // namespace

// Both indexes are checked before the table is read, since a setting can carry a kind or level
// outside it. An empty entry gives the same zeros as a failed check: KSound at level 4 is in range
// and still bypasses.
EffectAmounts AmountsOf(EffectSetting setting) {
  const auto kind = static_cast<unsigned>(setting.kind);
  if (kind >= static_cast<unsigned>(EffectKind::Count) || setting.level >= kEffectLevels) return {};
  return kAmounts[kind][setting.level];
}

// --- following the control ---------------------------------------------------

EffectStage::EffectStage(const EffectControl& control) : control_(control) {
  shadowLeft_ = shadowRight_ = effect::OnePoleLowPass::At(kCrossfeedCutoffHz);
  sideLow_ = effect::OnePoleLowPass::At(kSideHighPassHz);
  bassLeft_ = bassRight_ = effect::Biquad::LowPass(kBassCutoffHz, 0.7071);
  presenceLeft_ = presenceRight_ = effect::Biquad::BandPass(kPresenceHz, 0.8);
  match_ = effect::LoudnessMatch::Make();
  limiter_ = effect::Limiter::Make();
}

void EffectStage::Follow(EffectSetting setting) {
  if (setting.kind == heard_.kind && setting.level == heard_.level) return;
  heard_ = setting;
  const EffectAmounts a = AmountsOf(setting);
  crossfeed_.MoveTo(a.crossfeed);
  sideBoost_.MoveTo(a.sideBoost);
  midCut_.MoveTo(a.midCut);
  bass_.MoveTo(a.bass);
  presence_.MoveTo(a.presence);
  const bool on =
      a.crossfeed != 0.0f || a.sideBoost != 0.0f || a.midCut != 0.0f || a.bass != 0.0f || a.presence != 0.0f;
  matched_.MoveTo(on ? 1.0f : 0.0f);
}

bool EffectStage::AtRest() const {
  return crossfeed_.Idle() && sideBoost_.Idle() && midCut_.Idle() && bass_.Idle() && presence_.Idle() &&
         matched_.Idle() && limiter_.AtRest();
}

void EffectStage::Clear() {
  ringLeft_.fill(0.0f);
  ringRight_.fill(0.0f);
  shadowLeft_.Clear();
  shadowRight_.Clear();
  sideLow_.Clear();
  bassLeft_.Clear();
  bassRight_.Clear();
  presenceLeft_.Clear();
  presenceRight_.Clear();
  match_.Clear();
  limiter_.Clear();
}

// --- one block ----------------------------------------------------------------

void EffectStage::Process(float* stereo, std::size_t frames) {
  Follow(control_.Get());
  if (AtRest()) {
    // Nothing to do, and no state left over to be heard when an effect starts.
    if (limiter_.peak.value != 0.0f || match_.steps != 0.0) Clear();
    compensation_ = 1.0f;
    return;
  }

  const bool crossing = !crossfeed_.Idle();
  const bool widening = !sideBoost_.Idle() || !midCut_.Idle();
  const bool enhancing = !bass_.Idle() || !presence_.Idle();
  const bool working = crossing || widening || enhancing;
  constexpr std::size_t kMask = kRing - 1;

  for (std::size_t f = 0; f < frames; ++f) {
    const float inLeft = stereo[2 * f];
    const float inRight = stereo[2 * f + 1];
    float left = inLeft;
    float right = inRight;

    const float crossfeed = crossfeed_.Next();
    if (crossing) {
      ringLeft_[ringAt_] = left;
      ringRight_[ringAt_] = right;
      const std::size_t then = (ringAt_ - kCrossfeedDelayFrames) & kMask;
      const float fromRight = shadowLeft_.Step(ringRight_[then]);
      const float fromLeft = shadowRight_.Step(ringLeft_[then]);
      ringAt_ = (ringAt_ + 1) & kMask;
      const float keep = 1.0f / (1.0f + crossfeed);
      left = (left + crossfeed * fromRight) * keep;
      right = (right + crossfeed * fromLeft) * keep;
    }

    const float sideBoost = sideBoost_.Next();
    const float midCut = midCut_.Next();
    if (widening) {
      float mid = 0.5f * (left + right);
      float side = 0.5f * (left - right);
      const float sideHigh = side - sideLow_.Step(side);
      side += sideBoost * sideHigh;
      mid *= 1.0f - midCut;
      left = mid + side;
      right = mid - side;
    }

    const float bass = bass_.Next();
    const float presence = presence_.Next();
    if (enhancing) {
      left += bass * bassLeft_.Step(left) + presence * presenceLeft_.Step(left);
      right += bass * bassRight_.Step(right) + presence * presenceRight_.Step(right);
    }

    // What the effect made, brought to the input's loudness as far as the effect is in.
    const float matched = matched_.Next();
    const float match = match_.Step(inLeft, inRight, left, right);
    const float gain = 1.0f + (match - 1.0f) * matched;
    compensation_ = gain;
    left *= gain;
    right *= gain;

    limiter_.Step(working, left, right);
    stereo[2 * f] = left;
    stereo[2 * f + 1] = right;
  }

  // A part that has come to rest starts from silence when it is next used.
  if (crossfeed_.Idle()) {
    ringLeft_.fill(0.0f);
    ringRight_.fill(0.0f);
    shadowLeft_.Clear();
    shadowRight_.Clear();
  } else {
    shadowLeft_.Flush();
    shadowRight_.Flush();
  }
  if (sideBoost_.Idle() && midCut_.Idle()) {
    sideLow_.Clear();
  } else {
    sideLow_.Flush();
  }
  match_.Flush();
  if (bass_.Idle() && presence_.Idle()) {
    bassLeft_.Clear();
    bassRight_.Clear();
    presenceLeft_.Clear();
    presenceRight_.Clear();
  } else {
    bassLeft_.Flush();
    bassRight_.Flush();
    presenceLeft_.Flush();
    presenceRight_.Flush();
  }
}
