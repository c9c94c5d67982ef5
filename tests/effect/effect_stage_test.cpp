// SPDX-License-Identifier: GPL-3.0-or-later
// The effect stage measured on rendered signals: bypass is exact, each mode
// does what it is for (wider, crossfed, more bass), by level, at the loudness
// of bypass, and nothing goes beyond full scale.
#include "platform/media/effect_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "tests/effect/signals.h"

namespace {

using namespace signals;

constexpr std::size_t kSecond = 44100;
constexpr std::size_t kSettled = 4096;  // the glide is over by then

bool SameBits(const std::vector<float>& a, const std::vector<float>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

TEST(EffectStage, BypassGivesTheInputBitForBit) {
  const std::vector<float> input = StereoNoise(kSecond, 1.0f, 0.5f);
  const EffectSetting bypasses[] = {{EffectKind::None, 0},     {EffectKind::None, 3},   {EffectKind::Surround, 0},
                                    {EffectKind::Wide3D, 0},   {EffectKind::KSound, 0}, {EffectKind::KSound, 4},
                                    {EffectKind::Surround, 9}, {EffectKind::Count, 2}};
  for (const EffectSetting& s : bypasses) {
    SCOPED_TRACE(testing::Message() << "kind " << int(s.kind) << " level " << s.level);
    EXPECT_TRUE(SameBits(Processed(input, s), input));
    EXPECT_TRUE(AmountsOf(s).crossfeed == 0 && AmountsOf(s).sideBoost == 0 && AmountsOf(s).bass == 0);
  }
}

TEST(EffectStage, TurnedOffItGlidesBackToAnExactBypass) {
  EffectControl control;
  EffectStage stage(control);
  std::vector<float> block = StereoNoise(512, 1.0f, 0.8f);  // as loud as the engine gives
  const std::vector<float> original = block;
  control.Set({EffectKind::KSound, 3});
  for (int i = 0; i < 20; ++i) {
    block = original;
    stage.Process(block.data(), 512);
  }
  EXPECT_FALSE(SameBits(block, original));
  control.Set({EffectKind::None, 0});
  for (int i = 0; i < 100; ++i) {  // the glide and the limiter's release
    block = original;
    stage.Process(block.data(), 512);
  }
  EXPECT_TRUE(stage.AtRest());
  EXPECT_TRUE(SameBits(block, original));
}

TEST(EffectStage, AChangeGlidesInWithoutAStep) {
  const std::vector<float> input = StereoNoise(kSecond / 4, 0.5f, 1.0f);
  const std::vector<float> output = Processed(input, {EffectKind::Wide3D, 4});
  // The first frames are still nearly the input; later ones are not.
  for (std::size_t i = 0; i < 16; ++i) EXPECT_NEAR(output[i], input[i], 0.01f) << i;
  EXPECT_GT(Decibels(SideEnergy(output, kSettled) / MidEnergy(output, kSettled) /
                     (SideEnergy(input, kSettled) / MidEnergy(input, kSettled))),
            3.0);
}

// On music, every mode at every level is as loud as bypass (EBU R128
// integrated loudness): what a listener compares is the effect, not a level.
TEST(EffectStage, EveryModeIsAsLoudAsBypassOnMusic) {
  const std::vector<float> music = MusicExcerpt(10 * kSecond);
  const double bypass = IntegratedLufs(music);
  ASSERT_GT(bypass, -30.0);
  for (EffectKind kind : {EffectKind::Surround, EffectKind::Wide3D, EffectKind::KSound}) {
    for (unsigned level = 1; level < kEffectLevels; ++level) {
      if (AmountsOf({kind, level}).crossfeed == 0 && AmountsOf({kind, level}).sideBoost == 0 &&
          AmountsOf({kind, level}).bass == 0) {
        continue;  // a level the kind does not have is bypass
      }
      SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level);
      EXPECT_NEAR(IntegratedLufs(Processed(music, {kind, level})), bypass, 0.5);
    }
  }
  // A sound on one side only, the hardest case for the crossfeed.
  const std::vector<float> left = LeftNoise(4 * kSecond, 0.3f);
  EXPECT_NEAR(IntegratedLufs(Processed(left, {EffectKind::Surround, 4})), IntegratedLufs(left), 0.5);
}

// Side/mid ratio gained over the input's, in dB, for each level of the 3D stage.
TEST(EffectStage, ThreeDWidensTheImageByStrength) {
  const std::vector<float> input = StereoNoise(kSecond, 0.4f, 0.3f);
  const double inputRatio = SideEnergy(input, kSettled) / MidEnergy(input, kSettled);
  double previous = 0.0;
  for (unsigned level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const std::vector<float> output = Processed(input, {EffectKind::Wide3D, level});
    const double gain = Decibels(SideEnergy(output, kSettled) / MidEnergy(output, kSettled) / inputRatio);
    EXPECT_GT(gain, previous + 1.0);
    previous = gain;
    if (level == 3) {
      EXPECT_GT(gain, 5.0) << "Maximum must be plainly wider";
    }
  }
  // A mono sound has no side to widen: it stays in the middle.
  const std::vector<float> mono = StereoSine(kSecond / 2, 440.0, 0.5f);
  EXPECT_LT(SideEnergy(Processed(mono, {EffectKind::Wide3D, 4})), 1e-9);
}

TEST(EffectStage, SurroundFeedsEachChannelToTheOtherAfterTheDelay) {
  constexpr std::size_t kDelay = EffectStage::kCrossfeedDelayFrames;
  static_assert(kDelay * 1e6 / EffectStage::kRate > 250 && kDelay * 1e6 / EffectStage::kRate < 350,
                "about the time sound takes around the head");
  for (unsigned level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    // An impulse on the left once the glide is over reaches the right exactly kDelay frames later.
    std::vector<float> input(2 * (kSettled + 256), 0.0f);
    input[2 * kSettled] = 0.5f;
    const std::vector<float> output = Processed(input, {EffectKind::Surround, level});
    for (std::size_t f = kSettled; f < kSettled + kDelay; ++f) EXPECT_EQ(output[2 * f + 1], 0.0f) << f;
    EXPECT_GT(output[2 * (kSettled + kDelay) + 1], 0.0f);
    EXPECT_GT(output[2 * kSettled], 0.0f);
  }

  // With noise on the left, the right gets a share that grows with the
  // level and comes mostly below the head-shadow cutoff.
  const std::vector<float> left = LeftNoise(kSecond, 0.5f);
  double previous = 0.0;
  for (unsigned level = 1; level <= 4; ++level) {
    SCOPED_TRACE(level);
    const std::vector<float> output = Processed(left, {EffectKind::Surround, level});
    const double moved = BandEnergy(output, 1, 20, 700, kSettled) / BandEnergy(output, 0, 20, 700, kSettled);
    EXPECT_GT(moved, previous * 1.2);
    previous = moved;
    const double low = BandEnergy(output, 1, 20, 700, kSettled) / BandEnergy(left, 0, 20, 700, kSettled);
    const double high = BandEnergy(output, 1, 6000, 16000, kSettled) / BandEnergy(left, 0, 6000, 16000, kSettled);
    EXPECT_GT(Decibels(low / high), 12.0) << "the other side hears the left through the head's shadow";
  }
  EXPECT_GT(Decibels(previous), -6.0);

  // A centred sound keeps its level.
  const std::vector<float> mono = StereoSine(kSecond / 2, 100.0, 0.5f);
  const std::vector<float> out = Processed(mono, {EffectKind::Surround, 3});
  EXPECT_NEAR(Decibels(ChannelEnergy(out, 0, kSettled) / ChannelEnergy(mono, 0, kSettled)), 0.0, 0.5);
}

// The bass and the presence band rise by level and the middle of the range
// stays as it was, before the level compensation that brings the whole back
// to the input's loudness (by less than the bass rises).
TEST(EffectStage, KSoundRaisesTheBassAndThePresenceByLevel) {
  const std::vector<float> input = StereoNoise(kSecond * 2, 0.25f, 0.3f);
  const double inputBass = BandEnergy(input, 0, 20, 150, kSettled);
  const double inputPresence = BandEnergy(input, 0, 2500, 4000, kSettled);
  const double inputMiddle = BandEnergy(input, 0, 600, 1200, kSettled);
  double previous = 0.0;
  for (unsigned level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    float compensation = 1.0f;
    const std::vector<float> output = Processed(input, {EffectKind::KSound, level}, 512, &compensation);
    const double taken = Decibels(double{compensation} * compensation);
    EXPECT_LT(taken, 0.0) << "more bass and presence are louder: the compensation lowers them";
    const double bass = Decibels(BandEnergy(output, 0, 20, 150, kSettled) / inputBass) - taken;
    EXPECT_GT(bass, previous + 1.0);
    EXPECT_GT(bass + taken, 0.0) << "the bass rises more than the compensation takes";
    previous = bass;
    EXPECT_GT(Decibels(BandEnergy(output, 0, 2500, 4000, kSettled) / inputPresence) - taken, 0.5 * level);
    EXPECT_LT(std::fabs(Decibels(BandEnergy(output, 0, 600, 1200, kSettled) / inputMiddle) - taken), 1.5)
        << "the middle of the range stays as it was";
  }
  EXPECT_GT(previous, 5.0) << "Maximum must be plainly heard";
}

// Loud signals through every mode: the output stays within full scale, and
// the limiter keeps a steady tone's shape instead of cutting its tops off.
TEST(EffectStage, NoModeGoesBeyondFullScaleOrClipsHard) {
  const std::vector<std::vector<float>> loud = {StereoNoise(kSecond, 1.0f, 1.0f), LeftNoise(kSecond, 1.0f),
                                                StereoSine(kSecond, 60.0, 1.0f)};
  for (EffectKind kind : {EffectKind::Surround, EffectKind::Wide3D, EffectKind::KSound}) {
    for (unsigned level = 1; level < kEffectLevels; ++level) {
      for (std::size_t s = 0; s < loud.size(); ++s) {
        SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " level " << level << " signal " << s);
        const std::vector<float> output = Processed(loud[s], {kind, level});
        EXPECT_LE(PeakOf(output), 1.0f);
      }
    }
  }
  // KSound at maximum lifts a full-scale 60 Hz tone by 8 dB: the limiter
  // takes it back smoothly, so its third harmonic stays far below it.
  const std::vector<float> output = Processed(StereoSine(kSecond * 2, 60.0, 1.0f), {EffectKind::KSound, 3});
  const std::size_t from = kSecond / 2;
  const double tone = BandEnergy(output, 0, 50, 70, from);
  const double third = BandEnergy(output, 0, 170, 190, from);
  EXPECT_LT(Decibels(third / tone), -50.0);
  // Hard clipping would hold the tone's tops at one level for many frames,
  // also while the effect glides in.
  const float top = PeakOf(output);
  std::size_t run = 0, longestRun = 0;
  for (std::size_t f = 0; f < output.size() / 2; ++f) {
    run = std::fabs(output[2 * f]) >= 0.9999f * top ? run + 1 : 0;
    longestRun = std::max(longestRun, run);
  }
  EXPECT_LE(longestRun, 4u);
}

TEST(EffectStage, BlockSizeDoesNotChangeTheSound) {
  const std::vector<float> input = StereoNoise(kSecond / 2, 0.8f, 0.6f);
  for (EffectKind kind : {EffectKind::Surround, EffectKind::Wide3D, EffectKind::KSound}) {
    const std::vector<float> whole = Processed(input, {kind, 3}, input.size() / 2);
    EXPECT_TRUE(SameBits(Processed(input, {kind, 3}, 1), whole));
    EXPECT_TRUE(SameBits(Processed(input, {kind, 3}, 333), whole));
  }
}

}  // namespace
