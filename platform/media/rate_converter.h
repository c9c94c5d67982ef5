// Rate conversion of interleaved float frames: a windowed-sinc interpolator
// that keeps exact rational time.
//
// Output frame j is the input at time j × inputRate / outputRate, computed
// from the input frames within a few zero crossings of it (the input before
// the first frame counts as silence), with the cutoff below the lower of the
// two Nyquist frequencies. So output and input stay aligned for any length,
// and n input frames give exactly ceil(n × outputRate / inputRate) output
// frames once enough input follows them: the end of a sound is reached by
// feeding silence (PadSilence) until Available() covers what the caller's own
// arithmetic asks for.
//
// SDL_AudioStream is not used: in SDL 2.26 its output falls behind its input
// (0.1 to 0.4 % short at 48000 to 44100 Hz, whatever the piece size) and it
// drops the end of what it was fed.
//
// Thread: one at a time; the owner serializes use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class RateConverter {
 public:
  RateConverter(unsigned inputRate, unsigned outputRate, unsigned channels);

  void Put(const float* frames, std::size_t count);
  void PadSilence(std::size_t count);
  std::size_t Available() const;
  // Takes up to count frames; returns how many were taken.
  std::size_t Get(float* frames, std::size_t count);
  // Forgets everything fed and not taken (a seek or a new start).
  void Reset();

  unsigned InputRate() const { return inputRate_; }
  unsigned OutputRate() const { return outputRate_; }
  // How many input frames past an output frame's time it needs.
  unsigned Lookahead() const { return halfWidth_; }

 private:
  static constexpr unsigned kMaxPhaseTables = 4096;

  float Weight(double distance) const;
  void ComputeWeights(double fraction, float* weights) const;
  void Discard();

  unsigned inputRate_;
  unsigned outputRate_;
  unsigned channels_;
  double cutoff_;       // of the input's Nyquist frequency, 0..1
  unsigned halfWidth_;  // input frames on each side of an output frame's time
  std::vector<float> history_;  // input frames from base_ on, interleaved
  std::vector<float> weights_;       // the taps of one output frame, when not in phaseWeights_
  std::vector<float> phaseWeights_;  // the taps of every output phase, when there are few
  std::uint64_t phaseStep_ = 1;      // remainder of output time per phase
  std::uint64_t base_ = 0;      // input frame number of history_'s first frame
  std::uint64_t fed_ = 0;       // input frames fed
  std::uint64_t produced_ = 0;  // output frames taken
};
