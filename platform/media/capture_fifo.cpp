#include "platform/media/capture_fifo.h"

#include <algorithm>

CaptureFifo::CaptureFifo(std::size_t capacityFrames, unsigned channels)
    : ring_(capacityFrames * channels), channels_(channels), capacity_(capacityFrames) {}

void CaptureFifo::Push(const float* frames, std::size_t count) {
  std::lock_guard lock(mutex_);
  for (std::size_t f = 0; f < count; ++f) {
    if (size_ == capacity_) {
      head_ = (head_ + 1) % capacity_;
      --size_;
    }
    const std::size_t slot = (head_ + size_) % capacity_;
    std::copy_n(frames + f * channels_, channels_, ring_.begin() + static_cast<std::ptrdiff_t>(slot * channels_));
    ++size_;
  }
}

void CaptureFifo::Pop(float* frames, std::size_t count) {
  std::lock_guard lock(mutex_);
  const std::size_t take = std::min(count, size_);
  for (std::size_t f = 0; f < take; ++f) {
    std::copy_n(ring_.begin() + static_cast<std::ptrdiff_t>(head_ * channels_), channels_, frames + f * channels_);
    head_ = (head_ + 1) % capacity_;
  }
  size_ -= take;
  std::fill(frames + take * channels_, frames + count * channels_, 0.0f);
}

std::size_t CaptureFifo::Size() const {
  std::lock_guard lock(mutex_);
  return size_;
}
