// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI line's limiter: below the ceiling the sound passes bit for bit,
// only later; above it no true peak goes beyond -1 dBTP, tones stay clean
// tones, and the gain comes back to exactly 1 once the loud part is over.
#include "platform/media/true_peak_limiter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "platform/media/loudness_meter.h"

namespace {

constexpr std::size_t kSecond = 44100;
constexpr std::size_t kLatency = TruePeakLimiter::kLatencyFrames;

std::vector<float> Sine(std::size_t frames, double hz, double amplitude, double phase = 0.0) {
  std::vector<float> out(2 * frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const float s = static_cast<float>(
        amplitude * std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(f) / kSecond + phase));
    out[2 * f] = out[2 * f + 1] = s;
  }
  return out;
}

std::vector<float> Noise(std::size_t frames, float level, std::uint32_t seed = 3) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-level, level);
  std::vector<float> out(2 * frames);
  for (float& s : out) s = uniform(random);
  return out;
}

// Processed in the engine's blocks of 512 frames.
std::vector<float> Limited(std::vector<float> stereo, TruePeakLimiter& limiter) {
  for (std::size_t at = 0; at < stereo.size() / 2; at += 512) {
    limiter.Process(stereo.data() + 2 * at, std::min<std::size_t>(512, stereo.size() / 2 - at));
  }
  return stereo;
}
std::vector<float> Limited(std::vector<float> stereo) {
  TruePeakLimiter limiter;
  return Limited(std::move(stereo), limiter);
}

double TruePeakDbtp(const std::vector<float>& stereo) {
  return MeasureLoudness(stereo.data(), stereo.size() / 2).truePeakDbtp;
}

// The level of one frequency in the left channel, Hann-windowed, against a full-scale sine.
double ToneDb(const std::vector<float>& stereo, std::size_t from, std::size_t frames, double hz) {
  std::complex<double> sum;
  for (std::size_t i = 0; i < frames; ++i) {
    const double w =
        0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(frames));
    const double angle = -2.0 * std::numbers::pi * hz * static_cast<double>(i) / kSecond;
    sum += w * stereo[2 * (from + i)] * std::complex<double>(std::cos(angle), std::sin(angle));
  }
  return 20.0 * std::log10(std::abs(sum) / (static_cast<double>(frames) / 4.0) + 1e-300);
}

TEST(TruePeakLimiter, BelowTheCeilingTheSoundPassesBitForBitOnlyLater) {
  const std::vector<float> input = Noise(kSecond, 0.3f);
  const std::vector<float> output = Limited(input);
  for (std::size_t f = 0; f < kLatency; ++f) ASSERT_EQ(output[2 * f], 0.0f) << f;
  EXPECT_EQ(std::memcmp(output.data() + 2 * kLatency, input.data(), (input.size() - 2 * kLatency) * sizeof(float)), 0);
}

// Loud sound of every kind: a tone far over full scale, one whose samples
// miss its crests (a quarter of the rate, 45 degrees off: samples at 0.71 of
// a full-scale crest), loud noise, and a sudden full-scale step from silence.
TEST(TruePeakLimiter, NoTruePeakGoesBeyondTheCeiling) {
  std::vector<float> step(2 * kSecond, 0.0f);
  for (std::size_t i = kSecond; i < step.size(); ++i) step[i] = (i / 2) % 2 == 0 ? 1.0f : -1.0f;
  const struct {
    const char* name;
    std::vector<float> input;
  } cases[] = {
      {"1 kHz at +6 dBFS", Sine(kSecond, 1000.0, 2.0)},
      {"crests between the samples", Sine(kSecond, kSecond / 4.0, 1.0, std::numbers::pi / 4.0)},
      {"noise at +3.5 dBFS", Noise(kSecond, 1.5f)},
      {"a step from silence", step},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_GT(TruePeakDbtp(c.input), -0.5);
    EXPECT_LE(TruePeakDbtp(Limited(c.input)), TruePeakLimiter::kCeilingDbtp);
  }
}

// A loud steady tone comes out as the same tone at the ceiling: no harmonics
// or side tones of a gain that moves with the waveform.
TEST(TruePeakLimiter, ALimitedToneStaysACleanTone) {
  const std::vector<float> output = Limited(Sine(kSecond, 1000.0, 2.0));
  const std::size_t from = kSecond / 2, frames = 8820;  // settled
  const double fundamental = ToneDb(output, from, frames, 1000.0);
  EXPECT_NEAR(fundamental, TruePeakLimiter::kCeilingDbtp, 0.3);
  for (double hz : {2000.0, 3000.0, 5000.0, 500.0, 1500.0}) {
    EXPECT_LT(ToneDb(output, from, frames, hz) - fundamental, -80.0) << hz;
  }
}

TEST(TruePeakLimiter, AfterTheLoudPartTheGainReturnsToExactlyOne) {
  TruePeakLimiter limiter;
  Limited(Sine(kSecond / 4, 440.0, 2.0), limiter);
  EXPECT_LT(limiter.Gain(), 0.5f);
  const std::vector<float> quiet = Noise(2 * kSecond, 0.2f);
  const std::vector<float> output = Limited(quiet, limiter);
  EXPECT_EQ(limiter.Gain(), 1.0f);
  const std::size_t tail = kSecond / 2;  // the last half second, well after the release
  EXPECT_EQ(std::memcmp(output.data() + output.size() - 2 * tail, quiet.data() + quiet.size() - 2 * (tail + kLatency),
                        2 * tail * sizeof(float)),
            0);
}

TEST(TruePeakLimiter, ClearedItHoldsNothingAndStartsFromSilence) {
  TruePeakLimiter limiter;
  Limited(Sine(4096, 440.0, 2.0), limiter);
  EXPECT_TRUE(limiter.Holding());
  limiter.Clear();
  EXPECT_FALSE(limiter.Holding());
  EXPECT_EQ(limiter.Gain(), 1.0f);
  const std::vector<float> output = Limited(std::vector<float>(2 * 1024, 0.0f), limiter);
  for (float s : output) ASSERT_EQ(s, 0.0f);
  // Sound goes out within the latency, and then nothing is held.
  std::vector<float> click(2 * 512, 0.0f);
  click[0] = click[1] = 0.5f;
  limiter.Process(click.data(), 1);
  EXPECT_TRUE(limiter.Holding());
  limiter.Process(click.data() + 2, kLatency);
  EXPECT_FALSE(limiter.Holding());
  EXPECT_EQ(click[2 * kLatency], 0.5f);
}

}  // namespace
