// SPDX-License-Identifier: GPL-3.0-or-later
// Rate conversion: in the frequency domain (no alias of what lies above the
// lower Nyquist frequency, no image of what lies below it, a flat pass band),
// and in time (every output frame in its place however long the stream, the
// whole tail there once silence follows).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/media/resampler.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr float kAmplitude = 0.5f;

std::vector<float> StereoTone(unsigned rate, double frequency, std::size_t frames) {
  std::vector<float> tone(frames * 2);
  for (std::size_t f = 0; f < frames; ++f) {
    tone[2 * f] = tone[2 * f + 1] = kAmplitude * static_cast<float>(std::sin(2 * kPi * frequency * f / rate));
  }
  return tone;
}

// Converts in whole, in pieces of 512 as a stream worker feeds it; the tail comes by padding.
std::vector<float> Convert(const std::vector<float>& in, unsigned from, unsigned to) {
  Resampler resampler(from, to, 2);
  const std::size_t frames = in.size() / 2;
  for (std::size_t at = 0; at < frames; at += 512)
    resampler.Put(in.data() + 2 * at, std::min<std::size_t>(512, frames - at));
  const std::size_t wanted = (frames * to + from - 1) / from;
  for (int round = 0; resampler.Available() < wanted && round < 64; ++round) resampler.PadSilence(512);
  std::vector<float> out(wanted * 2);
  out.resize(resampler.Get(out.data(), wanted) * 2);
  return out;
}

// The level of one frequency in the left channel, in dB relative to the test
// tone's amplitude, over 32768 frames from the middle of the signal (under a
// Blackman-Harris window, whose leakage far from the tone is below -150 dB).
double LevelDb(const std::vector<float>& stereo, unsigned rate, double frequency) {
  constexpr std::size_t kFrames = 32768;
  EXPECT_GE(stereo.size() / 2, kFrames);
  if (stereo.size() / 2 < kFrames) return 0.0;
  const std::size_t from = (stereo.size() / 2 - kFrames) / 2;
  double re = 0, im = 0, sum = 0;
  for (std::size_t i = 0; i < kFrames; ++i) {
    const double t = static_cast<double>(i) / (kFrames - 1);
    const double w =
        0.35875 - 0.48829 * std::cos(2 * kPi * t) + 0.14128 * std::cos(4 * kPi * t) - 0.01168 * std::cos(6 * kPi * t);
    const double phase = 2 * kPi * frequency * static_cast<double>(i) / rate;
    re += stereo[2 * (from + i)] * w * std::cos(phase);
    im += stereo[2 * (from + i)] * w * std::sin(phase);
    sum += w;
  }
  return 20 * std::log10(2 * std::sqrt(re * re + im * im) / sum / kAmplitude + 1e-30);
}

struct SpuriousCase {
  unsigned from, to;
  double tone;
  std::vector<double> spurious;  // where an alias or an image of the tone would lie
};

void PrintTo(const SpuriousCase& c, std::ostream* os) { *os << c.from << " to " << c.to << ", " << c.tone << " Hz"; }

class ResamplerSpuriousTest : public ::testing::TestWithParam<SpuriousCase> {};

TEST_P(ResamplerSpuriousTest, AliasesAndImagesStayNinetyDecibelsDown) {
  const SpuriousCase& c = GetParam();
  // Four seconds: enough for the measurement at the lowest rate.
  const std::vector<float> out = Convert(StereoTone(c.from, c.tone, 4 * c.from), c.from, c.to);
  for (double f : c.spurious) EXPECT_LT(LevelDb(out, c.to, f), -90.0) << f << " Hz";
  // A tone in the pass band comes through at its level.
  if (c.tone < std::min(c.from, c.to) / 2.0) {
    EXPECT_NEAR(LevelDb(out, c.to, c.tone), 0.0, 0.1);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResamplerSpuriousTest,
    ::testing::Values(
        // Downward, what lies above the new Nyquist frequency must not fold back.
        SpuriousCase{48000, 44100, 23000, {44100 - 23000.0}}, SpuriousCase{48000, 44100, 22500, {44100 - 22500.0}},
        SpuriousCase{44100, 22050, 15000, {22050 - 15000.0}}, SpuriousCase{44100, 11025, 8000, {11025 - 8000.0}},
        // Upward, the images of the old spectrum must not appear.
        SpuriousCase{22050, 44100, 5000, {22050 - 5000.0}}, SpuriousCase{22050, 44100, 10000, {22050 - 10000.0}},
        SpuriousCase{11025, 44100, 3000, {11025 - 3000.0, 11025 + 3000.0, 22050 - 3000.0}},
        SpuriousCase{11025, 44100, 5000, {11025 - 5000.0, 11025 + 5000.0, 22050 - 5000.0}}),
    [](const auto& info) {
      return std::to_string(info.param.from) + "_to_" + std::to_string(info.param.to) + "_" +
             std::to_string(static_cast<int>(info.param.tone));
    });

TEST(ResamplerPassBandTest, FlatToTwentyKilohertzFrom48000To44100) {
  for (double f : {20.0, 100.0, 1000.0, 5000.0, 10000.0, 15000.0, 18000.0, 19000.0, 20000.0}) {
    const std::vector<float> out = Convert(StereoTone(48000, f, 48000), 48000, 44100);
    EXPECT_NEAR(LevelDb(out, 44100, f), 0.0, 0.5) << f << " Hz";
  }
}

struct RatePair {
  unsigned in, out;
};

void PrintTo(const RatePair& c, std::ostream* os) { *os << c.in << " to " << c.out; }

class ResamplerTimeTest : public ::testing::TestWithParam<RatePair> {};

TEST_P(ResamplerTimeTest, ImpulsesStayInPlaceToTheVeryEnd) {
  const RatePair rates = GetParam();
  // Four seconds and more: a converter that drifts shows it by the last impulse.
  const std::size_t kFrames = rates.in * 4 + 37;
  const std::size_t impulses[] = {rates.in / 10, rates.in * 2, kFrames - 1};
  std::vector<float> in(kFrames * 2, 0.0f);
  for (std::size_t at : impulses) in[2 * at] = in[2 * at + 1] = 1.0f;
  const std::vector<float> out = Convert(in, rates.in, rates.out);
  const std::size_t wanted = (kFrames * rates.out + rates.in - 1) / rates.in;
  ASSERT_EQ(out.size(), wanted * 2);

  for (std::size_t at : impulses) {
    const double expected = static_cast<double>(at) * rates.out / rates.in;
    const auto from = static_cast<std::size_t>(std::max(0.0, expected - 40));
    const std::size_t to = std::min<std::size_t>(wanted, static_cast<std::size_t>(expected + 40));
    std::size_t peak = from;
    for (std::size_t f = from; f < to; ++f)
      if (out[2 * f] > out[2 * peak]) peak = f;
    EXPECT_NEAR(static_cast<double>(peak), expected, 1.0) << at;
    EXPECT_EQ(out[2 * peak], out[2 * peak + 1]);
  }
}

TEST_P(ResamplerTimeTest, ResetForgetsWhatWasFed) {
  const RatePair rates = GetParam();
  Resampler resampler(rates.in, rates.out, 2);
  std::vector<float> ones(4096 * 2, 1.0f);
  resampler.Put(ones.data(), 4096);
  resampler.Reset();
  EXPECT_EQ(resampler.Available(), 0u);
  resampler.PadSilence(4096);
  std::vector<float> out(resampler.Available() * 2);
  resampler.Get(out.data(), out.size() / 2);
  for (float s : out) ASSERT_NEAR(s, 0.0f, 1e-6f);
}

INSTANTIATE_TEST_SUITE_P(Rates, ResamplerTimeTest,
                         ::testing::Values(RatePair{22050, 44100}, RatePair{11025, 44100}, RatePair{8000, 44100},
                                           RatePair{48000, 44100}, RatePair{96000, 44100}, RatePair{44100, 11025},
                                           RatePair{44100, 22050}, RatePair{44100, 48000}),
                         [](const auto& info) {
                           return std::to_string(info.param.in) + "_to_" + std::to_string(info.param.out);
                         });

}  // namespace
