// SPDX-License-Identifier: GPL-3.0-or-later
// A lock-free ring of interleaved float frames between exactly one writer
// thread and one reader thread: what a stream worker and the render thread
// pass each other, so that neither ever waits for the other.
//
// The storage is made once, by the constructor; Write and Read never
// allocate, lock or block. Write takes what fits, Read what is there.
//
// Thread: one writer (Write, Writable), one reader (Read, Readable);
// both ends may ask Readable/Writable.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

class FrameRing {
 public:
  FrameRing(std::size_t capacityFrames, unsigned channels)
      : data_(new float[capacityFrames * channels]), capacity_(capacityFrames), channels_(channels) {}

  std::size_t Capacity() const { return capacity_; }
  std::size_t Readable() const {
    return static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
  }
  std::size_t Writable() const { return capacity_ - Readable(); }

  // Copies up to count frames in; returns how many fitted.
  std::size_t Write(const float* frames, std::size_t count) {
    const std::uint64_t w = written_.load(std::memory_order_relaxed);
    const std::size_t n =
        std::min(count, capacity_ - static_cast<std::size_t>(w - read_.load(std::memory_order_acquire)));
    CopyIn(frames, n, w);
    written_.store(w + n, std::memory_order_release);
    return n;
  }

  // Copies up to count frames out; returns how many there were.
  std::size_t Read(float* frames, std::size_t count) {
    const std::uint64_t r = read_.load(std::memory_order_relaxed);
    const std::size_t n = std::min(count, static_cast<std::size_t>(written_.load(std::memory_order_acquire) - r));
    CopyOut(frames, n, r);
    read_.store(r + n, std::memory_order_release);
    return n;
  }

  // Frames written and read since the start: monotonic counts.
  std::uint64_t TotalWritten() const { return written_.load(std::memory_order_acquire); }
  std::uint64_t TotalRead() const { return read_.load(std::memory_order_acquire); }

 private:
  void CopyIn(const float* frames, std::size_t n, std::uint64_t at) {
    const std::size_t slot = static_cast<std::size_t>(at % capacity_);
    const std::size_t first = std::min(n, capacity_ - slot);
    std::memcpy(data_.get() + slot * channels_, frames, first * channels_ * sizeof(float));
    std::memcpy(data_.get(), frames + first * channels_, (n - first) * channels_ * sizeof(float));
  }
  void CopyOut(float* frames, std::size_t n, std::uint64_t at) const {
    const std::size_t slot = static_cast<std::size_t>(at % capacity_);
    const std::size_t first = std::min(n, capacity_ - slot);
    std::memcpy(frames, data_.get() + slot * channels_, first * channels_ * sizeof(float));
    std::memcpy(frames + first * channels_, data_.get(), (n - first) * channels_ * sizeof(float));
  }

  std::unique_ptr<float[]> data_;
  const std::size_t capacity_;
  const unsigned channels_;
  std::atomic<std::uint64_t> written_{0};
  std::atomic<std::uint64_t> read_{0};
};
