// SPDX-License-Identifier: GPL-3.0-or-later
// Rate conversion of interleaved float frames by libsoxr (its high quality:
// aliasing and images more than 130 dB down, flat to 20 kHz within 0.01 dB
// for 48000 to 44100 Hz), in exact rational time.
//
// libsoxr's output is aligned with its input: output frame j is the input at
// time j x inputRate / outputRate. n input frames give ceil(n x outputRate /
// inputRate) output frames once enough input follows them: the end of a
// sound is reached by feeding silence (PadSilence) until Available() covers
// what the caller's own arithmetic asks for, so a play or a recording never
// drifts, however long.
//
// libsamplerate was measured beside it here: its best converter is as clean
// but costs 80 times the CPU (131 ms against 1.6 ms per second of stereo
// 48000 to 44100 Hz), and its medium one falls 3 dB at 20 kHz.
// SDL_AudioStream is not used: in SDL 2.26 its output falls behind its input
// and it drops the end of what it was fed.
//
// Thread: one at a time; the owner serializes use. Put and PadSilence may
// allocate: a stream worker calls them, never the render thread.
#pragma once

#include <cstddef>
#include <vector>

struct soxr;

class Resampler {
 public:
  Resampler(unsigned inputRate, unsigned outputRate, unsigned channels);
  ~Resampler();
  Resampler(const Resampler&) = delete;
  Resampler& operator=(const Resampler&) = delete;

  void Put(const float* frames, std::size_t count);
  void PadSilence(std::size_t count);
  std::size_t Available() const { return (out_.size() - taken_) / channels_; }
  // Takes up to count frames; returns how many were taken.
  std::size_t Get(float* frames, std::size_t count);
  // Forgets everything fed and not taken (a seek or a new start).
  void Reset();

  unsigned InputRate() const { return inputRate_; }
  unsigned OutputRate() const { return outputRate_; }

 private:
  void Process(const float* frames, std::size_t count);

  unsigned inputRate_;
  unsigned outputRate_;
  unsigned channels_;
  soxr* soxr_ = nullptr;
  std::vector<float> out_;  // converted frames, interleaved, from taken_ on not yet taken
  std::size_t taken_ = 0;
  std::vector<float> silence_;
};
