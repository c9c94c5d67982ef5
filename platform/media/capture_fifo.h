// Carries capture input from the capture device's thread to the output
// device's thread. The two devices run on separate clocks, so the FIFO keeps
// at most one second: beyond that the oldest frames are dropped, and a reader
// that finds too little gets silence for the rest.
//
// Thread: one writer thread and one reader thread; a short lock guards it.
#pragma once

#include <cstddef>
#include <mutex>
#include <vector>

class CaptureFifo {
 public:
  explicit CaptureFifo(std::size_t capacityFrames, unsigned channels = 2);
  void Push(const float* frames, std::size_t count);
  // Fills count frames: what is there, then silence.
  void Pop(float* frames, std::size_t count);
  std::size_t Size() const;

 private:
  mutable std::mutex mutex_;
  std::vector<float> ring_;
  unsigned channels_;
  std::size_t capacity_;
  std::size_t head_ = 0;  // index of the oldest frame
  std::size_t size_ = 0;
};
