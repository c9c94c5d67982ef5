/*
 * Builds interleaved stereo test buffers from fixed seeds, measures their energy, spectrum and
 * peak, and runs a buffer through an effect stage. A test usually makes an input, passes it
 * through Processed and compares one measure of both buffers as a ratio. The measures count `from`
 * in frames, not samples, so a test can skip the stretch where the stage is still gliding in.
 */
#include "tests/effect/signals.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

#include "platform/media/effect_stage.h"

namespace signals {

namespace {

std::vector<float> Noise(std::size_t count, float level, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> uniform(-level, level);
  std::vector<float> noise(count);
  for (float& x : noise) x = uniform(random);
  return noise;
}

// In-place radix-2 transform, unscaled. The size must be a power of two, because both the bit
// reversal and the doubling of len rely on it.
void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  // j counts in bit-reversed order by carrying from the top bit down: for n = 8 it runs 4, 2, 6,
  // 1, 5, 3, 7.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    // Without i < j each pair would be swapped twice and end up where it began.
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
    // Dividing by 1 + spread keeps the peak within level, and leaves a side/mid energy ratio of
    // about spread squared: 0.5 gives 0.25, or -6 dB.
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

double MidEnergy(const std::vector<float>& stereo, std::size_t from) {
  double sum = 0;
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

// Sums over windows without dividing by their number, so compare only signals of equal length and
// `from`. Fewer than 4096 frames after `from` give 0.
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
    // Bin 0 is the constant offset, and the upper half mirrors the lower for real input. Bins are
    // 10.77 Hz apart, so 20 to 150 Hz takes k = 2 to 13.
    for (std::size_t k = 1; k < kSize / 2; ++k) {
      const double hz = static_cast<double>(k) * kRate / kSize;
      if (hz >= lowHz && hz < highHz) sum += std::norm(bins[k]);
    }
  }
  return sum;
}

double Decibels(double ratio) { return 10.0 * std::log10(ratio); }

float PeakOf(const std::vector<float>& samples) {
  float peak = 0;
  for (float x : samples) peak = std::max(peak, std::fabs(x));
  return peak;
}

std::vector<float> Processed(std::vector<float> stereo, EffectSetting setting, std::size_t block) {
  EffectControl control;
  control.Set(setting);
  EffectStage stage(control);
  const std::size_t frames = stereo.size() / 2;
  // block must not be 0, or f never advances. The last block is cut short: 1000 frames by 333 end
  // with a block of 1.
  for (std::size_t f = 0; f < frames; f += block) stage.Process(stereo.data() + 2 * f, std::min(block, frames - f));
  return stereo;
}

}  // namespace signals
