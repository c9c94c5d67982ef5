// SPDX-License-Identifier: GPL-3.0-or-later
// Carries capture input from the capture device's thread to the output
// device's thread without a lock. The two devices run on separate clocks, so
// the reader keeps the FIFO short: frames beyond a quarter of a second are
// dropped (the oldest first), and a reader that finds too little gets
// silence for the rest.
//
// Thread: one writer thread (Push) and one reader thread (Pop).
#pragma once

#include <cstddef>

#include "platform/media/frame_ring.h"

class CaptureFifo {
 public:
  // keepFrames: what the reader lets lie before it drops the oldest (0: a
  // quarter of the capacity).
  explicit CaptureFifo(std::size_t capacityFrames, unsigned channels = 2, std::size_t keepFrames = 0);
  // What does not fit is dropped.
  void Push(const float* frames, std::size_t count);
  // Fills count frames: what is there, then silence.
  void Pop(float* frames, std::size_t count);
  std::size_t Size() const { return ring_.Readable(); }

 private:
  FrameRing ring_;
  unsigned channels_;
  std::size_t keep_;
};
