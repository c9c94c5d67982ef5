// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/effect/signals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "platform/media/effect_stage.h"
#include "platform/media/loudness_meter.h"

namespace signals {

using effect::OnePoleLowPass;

namespace {

// Builds repeatable stereo signals and measures them, so that tests can compare a signal before
// and after an effect stage. Signals are interleaved vectors, with frame f at 2 * f and 2 * f + 1,
// and the noise is seeded, so the same arguments give the same samples on each run. Processed
// sends such a vector through one stage; the energy functions then take the result from a chosen
// frame on, which lets a test leave out the start. BandEnergy gets its spectra from Fft.
std::vector<float> Noise(std::size_t count, float level, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-level, level);
  std::vector<float> noise(count);
  for (float& x : noise) x = uniform(random);
  return noise;
}

// In-place radix-2 transform, unscaled. The size must be a power of two, because both loops halve
// or double their way through it.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // Puts the elements in bit-reversed order by counting j upwards from its top bit: for n = 8, i =
  // 1, 2, 3 give j = 4, 2, 6. Swapping only when i < j keeps a pair from being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> w = std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> t = 1.0;
      for (std::size_t k = 0; k < len / 2; ++k, t *= w) {
        const std::complex<double> u = a[i + k];
        const std::complex<double> v = a[i + k + len / 2] * t;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
}

}  // namespace

std::vector<float> StereoNoise(std::size_t frames, float level, float spread, std::uint32_t seed) {
  const std::vector<float> common = Noise(frames, level, seed);
  const std::vector<float> own = Noise(frames, level, seed + 1000);
  std::vector<float> stereo(2 * frames);
  for (std::size_t f = 0; f < frames; ++f) {
    // Dividing by 1 + spread keeps the peak within level for a spread of zero or more: with spread
    // 0.5 and both noises at 0.4, left is 0.6 / 1.5 = 0.4.
    stereo[2 * f] = (common[f] + spread * own[f]) / (1.0f + spread);
    stereo[2 * f + 1] = (common[f] - spread * own[f]) / (1.0f + spread);
  }
  return stereo;
}

std::vector<float> StereoSine(std::size_t frames, double hz, float level) {
  std::vector<float> stereo(2 * frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const float x = level * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(f) / kRate));
    stereo[2 * f] = stereo[2 * f + 1] = x;
  }
  return stereo;
}

std::vector<float> LeftNoise(std::size_t frames, float level, std::uint32_t seed) {
  const std::vector<float> noise = Noise(frames, level, seed);
  std::vector<float> stereo(2 * frames, 0.0f);
  for (std::size_t f = 0; f < frames; ++f) stereo[2 * f] = noise[f];
  return stereo;
}

std::vector<float> MusicExcerpt(std::size_t frames) {
  constexpr double kBeat = kRate / 2.0;                        // frames of a beat at 120 beats a minute
  static const double kRoots[] = {55.0, 73.42, 61.74, 82.41};  // a bar each: A, D, B, E
  std::vector<float> out(2 * frames, 0.0f);
  const std::vector<float> hiss = Noise(frames, 1.0f, 7);
  const std::vector<float> roomLeft = Noise(frames, 1.0f, 8), roomRight = Noise(frames, 1.0f, 9);
  auto add = [&](std::size_t f, double value, double pan) {  // pan -1 left to +1 right, equal power
    // The squares of cosine and sine add up to 1, so the power does not change with pan; the
    // centre gives about 0.707 to each side.
    const double angle = (pan + 1.0) * std::numbers::pi / 4.0;
    out[2 * f] += static_cast<float>(value * std::cos(angle));
    out[2 * f + 1] += static_cast<float>(value * std::sin(angle));
  };
  OnePoleLowPass roomLowLeft = OnePoleLowPass::At(3000.0), roomLowRight = OnePoleLowPass::At(3000.0);
  for (std::size_t f = 0; f < frames; ++f) {
    const double t = static_cast<double>(f) / kRate;
    const double beats = static_cast<double>(f) / kBeat;
    const auto beat = static_cast<std::size_t>(beats);
    // A beat lasts half a second: frame 33075 is beat 1.5, so inBeat is 0.25.
    const double inBeat = (beats - static_cast<double>(beat)) * 0.5;  // seconds into the beat
    const double root = kRoots[(beat / 4) % 4];
    // Bass: a note a beat, three harmonics, plucked.
    double bass = 0.0;
    for (int h = 1; h <= 3; ++h) bass += std::sin(2.0 * std::numbers::pi * root * h * t) / h;
    add(f, 0.22 * bass * std::exp(-inBeat * 3.0), 0.0);
    // Chords: root, third and fifth two octaves up, struck on every other beat.
    const double chordAge = (beats - static_cast<double>(beat / 2 * 2)) * 0.5;
    double chord = 0.0;
    for (double ratio : {4.0, 5.04, 5.99}) {
      for (int h = 1; h <= 4; ++h) chord += std::sin(2.0 * std::numbers::pi * root * ratio * h * t) / (h * h);
    }
    add(f, 0.05 * chord * std::exp(-chordAge * 2.0), -0.5);
    // Lead: a note a beat up the scale, with vibrato.
    static const double kSteps[] = {1.0, 1.122, 1.26, 1.335, 1.498, 1.335, 1.26, 1.122};
    const double lead = root * 8.0 * kSteps[beat % 8];
    const double vibrato = 0.004 * std::sin(2.0 * std::numbers::pi * 5.5 * t);
    add(f, 0.08 * std::sin(2.0 * std::numbers::pi * lead * t * (1.0 + vibrato)) * std::min(1.0, inBeat * 40.0), 0.6);
    // Kick on 1 and 3, snare on 2 and 4, hi-hat on every half beat.
    if (beat % 2 == 0)
      add(f,
          0.35 * std::sin(2.0 * std::numbers::pi * (50.0 + 80.0 * std::exp(-inBeat * 30.0)) * inBeat) *
              std::exp(-inBeat * 12.0),
          0.0);
    if (beat % 2 == 1) add(f, 0.12 * hiss[f] * std::exp(-inBeat * 20.0), 0.0);
    // Wraps at a quarter of a second, so the hat's decay starts twice in a beat.
    const double halfAge = std::fmod(inBeat, 0.25);
    const double hat = hiss[f] - (f > 0 ? hiss[f - 1] : 0.0);  // the noise's top
    add(f, 0.04 * hat * std::exp(-halfAge * 60.0), 0.5);
    // The room: decorrelated, soft.
    out[2 * f] += 0.01f * roomLowLeft.Step(roomLeft[f]);
    out[2 * f + 1] += 0.01f * roomLowRight.Step(roomRight[f]);
  }
  return out;
}

double IntegratedLufs(const std::vector<float>& stereo) {
  return MeasureLoudness(stereo.data(), stereo.size() / 2).integratedLufs;
}

double MidEnergy(const std::vector<float>& stereo, std::size_t from) {
  double sum = 0;
  // Stops at the last whole frame; a start beyond the end gives 0.
  for (std::size_t f = from; 2 * f + 1 < stereo.size(); ++f) {
    const double mid = 0.5 * (double{stereo[2 * f]} + stereo[2 * f + 1]);
    sum += mid * mid;
  }
  return sum;
}

double SideEnergy(const std::vector<float>& stereo, std::size_t from) {
  double sum = 0;
  for (std::size_t f = from; 2 * f + 1 < stereo.size(); ++f) {
    const double side = 0.5 * (double{stereo[2 * f]} - stereo[2 * f + 1]);
    sum += side * side;
  }
  return sum;
}

double ChannelEnergy(const std::vector<float>& stereo, int channel, std::size_t from) {
  double sum = 0;
  for (std::size_t f = from; 2 * f + 1 < stereo.size(); ++f) {
    const double x = stereo[2 * f + static_cast<std::size_t>(channel)];
    sum += x * x;
  }
  return sum;
}

// The windows are summed and not divided by their number, so results compare between signals of
// equal length. Fewer than 4096 frames after from give 0, and frames after the last full window
// are left out.
double BandEnergy(const std::vector<float>& stereo, int channel, double lowHz, double highHz, std::size_t from) {
  constexpr std::size_t kSize = 4096;
  const std::size_t frames = stereo.size() / 2;
  double sum = 0;
  for (std::size_t start = from; start + kSize <= frames; start += kSize / 2) {
    std::vector<std::complex<double>> bins(kSize);
    for (std::size_t i = 0; i < kSize; ++i) {
      const double hann = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / kSize);
      bins[i] = hann * stereo[2 * (start + i) + static_cast<std::size_t>(channel)];
    }
    Fft(bins);
    // Skips the constant bin and the mirrored upper half. Bins lie 10.77 Hz apart, and the
    // half-open range keeps adjoining bands from counting one twice; a lower limit of 1000 Hz
    // starts at bin 93.
    for (std::size_t k = 1; k < kSize / 2; ++k) {
      const double hz = static_cast<double>(k) * kRate / kSize;
      if (hz >= lowHz && hz < highHz) sum += std::norm(bins[k]);
    }
  }
  return sum;
}

// Takes a ratio of energies; one of amplitudes must be squared first. A ratio of 4 gives about 6
// dB, and 0 gives minus infinity.
double Decibels(double ratio) { return 10.0 * std::log10(ratio); }

float PeakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  return peak;
}

std::vector<float> Processed(std::vector<float> stereo, EffectSetting setting, std::size_t block, float* compensation) {
  EffectControl control;
  control.Set(setting);
  EffectStage stage(control);
  const std::size_t frames = stereo.size() / 2;
  // One stage runs over the blocks in order and so carries its state across them. The last may be
  // short: 1000 frames in blocks of 512 are 512 and 488. The block must be above 0, or the loop
  // never advances.
  for (std::size_t f = 0; f < frames; f += block) stage.Process(stereo.data() + 2 * f, std::min(block, frames - f));
  if (compensation != nullptr) *compensation = stage.Compensation();
  return stereo;
}

}  // namespace signals
