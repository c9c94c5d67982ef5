// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/resampler.h"

#include <soxr.h>

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {
// Counted in frames, not samples: the constructor multiplies it by the channels, so no piece that
// PadSilence feeds can outrun the buffer.
constexpr std::size_t kSilencePiece = 1024;
}  // namespace

Resampler::Resampler(unsigned inputRate, unsigned outputRate, unsigned channels)
    : inputRate_(inputRate), outputRate_(outputRate), channels_(channels), silence_(kSilencePiece * channels, 0.0f) {
  soxr_error_t error = nullptr;
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
  // One thread: the stream worker is already off the render thread, and
  // libsoxr's own threads would only add wake-ups.
  const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
  soxr_ = soxr_create(inputRate, outputRate, channels, &error, &io, &quality, &runtime);
  assert(soxr_ != nullptr && error == nullptr);
}

Resampler::~Resampler() { soxr_delete(soxr_); }

// room is in frames while taken_ and out_ count single samples, hence the factor channels_ below.
// 480 frames from 48000 to 44100 Hz give a room of 441 + 64 = 505 frames.
void Resampler::Process(const float* frames, std::size_t count) {
  // Room for what count frames can give, and for what libsoxr still holds.
  const std::size_t room = count * outputRate_ / inputRate_ + 64;
  if (taken_ > 0 && taken_ == out_.size()) {
    out_.clear();
    // Moving the untaken rest to the front costs a copy, so it waits until more than 65536 samples
    // have been taken.
    taken_ = 0;
  } else if (taken_ > (1u << 16)) {
    out_.erase(out_.begin(), out_.begin() + static_cast<std::ptrdiff_t>(taken_));
    taken_ = 0;
  }
  std::size_t offered = 0;
  while (true) {
    const std::size_t at = out_.size();
    out_.resize(at + room * channels_);
    std::size_t used = 0;
    std::size_t made = 0;
    soxr_process(soxr_, frames + offered * channels_, count - offered, &used, out_.data() + at, room, &made);
    out_.resize(at + made * channels_);
    offered += used;
    // A completely filled room may mean that libsoxr holds more output, so the loop goes round
    // again even when all input is used.
    if (offered == count && made < room) return;
  }
}

void Resampler::Put(const float* frames, std::size_t count) {
  // With no frames the pointer may be null, which libsoxr would take as the end of the input.
  if (count > 0) Process(frames, count);
}

void Resampler::PadSilence(std::size_t count) {
  while (count > 0) {
    // 2500 frames go in as 1024, 1024 and 452.
    const std::size_t n = std::min(count, kSilencePiece);
    Process(silence_.data(), n);
    count -= n;
  }
}

std::size_t Resampler::Get(float* frames, std::size_t count) {
  const std::size_t n = std::min(count, Available());
  std::memcpy(frames, out_.data() + taken_, n * channels_ * sizeof(float));
  taken_ += n * channels_;
  return n;
}

void Resampler::Reset() {
  soxr_clear(soxr_);
  out_.clear();
  taken_ = 0;
}
