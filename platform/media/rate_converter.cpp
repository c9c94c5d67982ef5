/*
 * Resamples interleaved floats by weighing the input frames around each output time with a
 * windowed sinc. Put and PadSilence append to history_ and count in fed_; Available turns fed_
 * into the number of output frames ready, and Get sums those, advances produced_ and has Discard
 * drop old history. Time is kept in whole numbers, produced_ times inputRate_ over outputRate_, so
 * no rounding builds up. The constructor settles cutoff, width and, where the output phases are
 * few, ready-made weights.
 */
#include "platform/media/rate_converter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <numeric>

namespace {

constexpr int kZeroCrossings = 16;
constexpr int kTableSteps = 512;  // kernel samples per zero crossing
constexpr double kCutoffMargin = 0.97;  // keeps the transition band below Nyquist
constexpr double kKaiserBeta = 8.6;
constexpr double kPi = 3.14159265358979323846;

// Sums the power series of the Bessel function I0, each term made from the one before. For
// kKaiserBeta, the largest x passed here, the factors are below one from k = 5 on, so 39 terms are
// plenty.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 40; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

// sinc(u) under a Kaiser window, for u from 0 to kZeroCrossings zero crossings.
struct Kernel {
  std::array<float, kZeroCrossings * kTableSteps + 2> values{};
  Kernel() {
    const double norm = BesselI0(kKaiserBeta);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const double u = static_cast<double>(i) / kTableSteps;
      // The last two entries stay zero: interpolation then runs down to zero at the kernel's end,
      // and the square root below gets no negative number.
      if (u >= kZeroCrossings) continue;
      const double sinc = u == 0.0 ? 1.0 : std::sin(kPi * u) / (kPi * u);
      const double r = u / kZeroCrossings;
      values[i] = static_cast<float>(sinc * BesselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / norm);
    }
  }
};

const Kernel& TheKernel() {
  static const Kernel kernel;
  return kernel;
}

}  // namespace

RateConverter::RateConverter(unsigned inputRate, unsigned outputRate, unsigned channels)
    : inputRate_(inputRate), outputRate_(outputRate), channels_(channels) {
  assert(inputRate > 0 && outputRate > 0 && channels > 0 && channels <= 8);
  cutoff_ = std::min(1.0, static_cast<double>(outputRate) / inputRate) * kCutoffMargin;
  // 48000 to 44100 Hz gives a cutoff of 0.891, and 16 / 0.891 = 17.95 makes 18 frames on each
  // side; a lower cutoff stretches the kernel over more input.
  halfWidth_ = static_cast<unsigned>(std::ceil(kZeroCrossings / cutoff_));
  // Output times fall on outputRate / gcd distinct fractions of an input frame;
  // when there are few, their taps are worked out once.
  const unsigned phases = outputRate / std::gcd(inputRate, outputRate);
  if (phases <= kMaxPhaseTables) {
    // The remainders in Get are multiples of this step: 48000 to 44100 Hz has 147 phases, 300
    // apart.
    phaseStep_ = outputRate / phases;
    const std::size_t taps = 2 * static_cast<std::size_t>(halfWidth_);
    phaseWeights_.resize(static_cast<std::size_t>(phases) * taps);
    for (unsigned p = 0; p < phases; ++p) {
      ComputeWeights(static_cast<double>(p) / phases, phaseWeights_.data() + p * taps);
    }
  }
}

float RateConverter::Weight(double distance) const {
  const double u = std::fabs(distance) * cutoff_ * kTableSteps;
  const auto index = static_cast<std::size_t>(u);
  const auto& table = TheKernel().values;
  if (index + 1 >= table.size()) return 0.0f;
  const float t = static_cast<float>(u - static_cast<double>(index));
  return table[index] + (table[index + 1] - table[index]) * t;
}

void RateConverter::ComputeWeights(double fraction, float* weights) const {
  // Tap i lies halfWidth - 1 - i + fraction input frames before the output's time.
  const std::size_t taps = 2 * static_cast<std::size_t>(halfWidth_);
  double total = 0.0;
  for (std::size_t i = 0; i < taps; ++i) {
    weights[i] = Weight(static_cast<double>(halfWidth_) - 1.0 - static_cast<double>(i) + fraction);
    total += weights[i];
  }
  // Weights that sum to one keep a constant signal exactly constant.
  for (std::size_t i = 0; i < taps; ++i) weights[i] = static_cast<float>(weights[i] / total);
}

void RateConverter::Put(const float* frames, std::size_t count) {
  history_.insert(history_.end(), frames, frames + count * channels_);
  fed_ += count;
}

void RateConverter::PadSilence(std::size_t count) {
  history_.insert(history_.end(), count * channels_, 0.0f);
  fed_ += count;
}

std::size_t RateConverter::Available() const {
  // Output j needs input up to floor(j × in / out) + halfWidth.
  if (fed_ <= halfWidth_) return 0;
  const std::uint64_t limit = fed_ - halfWidth_;
  // Rounds up, since output j is ready when j × inputRate_ / outputRate_ is below limit. At 48000
  // to 44100 Hz with 118 frames fed, limit is 100 and 91.875 becomes 92: output 91, at time 99.05,
  // reaches up to frame 117, the last one fed.
  const std::uint64_t ready = (limit * outputRate_ + inputRate_ - 1) / inputRate_;
  return ready > produced_ ? static_cast<std::size_t>(ready - produced_) : 0;
}

std::size_t RateConverter::Get(float* frames, std::size_t count) {
  // Clamping to Available keeps the taps from reading past the end of history_.
  count = std::min(count, Available());
  const std::size_t taps = 2 * static_cast<std::size_t>(halfWidth_);
  if (phaseWeights_.empty()) weights_.resize(taps);
  for (std::size_t n = 0; n < count; ++n, ++produced_) {
    const std::uint64_t time = produced_ * inputRate_;
    const std::int64_t centre = static_cast<std::int64_t>(time / outputRate_);
    const std::uint64_t remainder = time % outputRate_;
    const float* weights = nullptr;
    if (!phaseWeights_.empty()) {
      weights = phaseWeights_.data() + (remainder / phaseStep_) * taps;
    } else {
      ComputeWeights(static_cast<double>(remainder) / outputRate_, weights_.data());
      weights = weights_.data();
    }
    // Output 0 with a half width of 18 has first = -17: 17 taps are skipped and the others read
    // frames 0 to 18.
    const std::int64_t first = centre - static_cast<std::int64_t>(halfWidth_) + 1;
    // Before the first frame there is silence.
    const std::size_t skip = first < 0 ? static_cast<std::size_t>(-first) : 0;
    const float* input =
        history_.data() + (static_cast<std::uint64_t>(first + static_cast<std::int64_t>(skip)) - base_) * channels_;
    if (channels_ == 2) {
      // The engine's own case, kept in registers.
      float left = 0.0f;
      float right = 0.0f;
      for (std::size_t i = skip; i < taps; ++i) {
        left += weights[i] * input[2 * (i - skip)];
        right += weights[i] * input[2 * (i - skip) + 1];
      }
      frames[2 * n] = left;
      frames[2 * n + 1] = right;
      continue;
    }
    std::array<float, 8> sums{};
    for (std::size_t i = skip; i < taps; ++i) {
      const float* frame = input + (i - skip) * channels_;
      for (unsigned c = 0; c < channels_; ++c) sums[c] += weights[i] * frame[c];
    }
    for (unsigned c = 0; c < channels_; ++c) frames[n * channels_ + c] = sums[c];
  }
  Discard();
  return count;
}

void RateConverter::Discard() {
  const std::uint64_t centre = produced_ * inputRate_ / outputRate_;
  // Nothing can be dropped yet, and the subtraction below would wrap around.
  if (centre < halfWidth_) return;
  const std::uint64_t keepFrom = centre - halfWidth_ + 1;
  // Erase in large steps so the history is not shifted for every block.
  if (keepFrom <= base_ + 4096) return;
  history_.erase(history_.begin(), history_.begin() + static_cast<std::ptrdiff_t>((keepFrom - base_) * channels_));
  base_ = keepFrom;
}

// The phase weights stay, as they depend on the rates alone.
void RateConverter::Reset() {
  history_.clear();
  base_ = 0;
  fed_ = 0;
  produced_ = 0;
}
