// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/capture_fifo.h"

#include <algorithm>

namespace {
constexpr std::size_t kDiscardPiece = 256;
}  // namespace

CaptureFifo::CaptureFifo(std::size_t capacityFrames, unsigned channels, std::size_t keepFrames)
    : ring_(capacityFrames, channels),
      channels_(channels),
      keep_(keepFrames != 0 ? std::min(keepFrames, capacityFrames) : std::max<std::size_t>(capacityFrames / 4, 1)) {}

void CaptureFifo::Push(const float* frames, std::size_t count) { ring_.Write(frames, count); }

void CaptureFifo::Pop(float* frames, std::size_t count) {
  // The reader drops what lies too far behind, so the writer never has to.
  while (ring_.Readable() > keep_ + count) {
    // The caller's buffer doubles as scratch for dropped frames, so a piece never exceeds count.
    // With keep_ 100, count 10 and 135 readable, 25 go in pieces of 10, 10 and 5.
    const std::size_t n = std::min(ring_.Readable() - keep_ - count, std::min(count, kDiscardPiece));
    // A count of 0 makes every piece empty, and without this the loop would never end.
    if (n == 0) break;
    ring_.Read(frames, n);
  }
  const std::size_t got = ring_.Read(frames, count);
  std::fill(frames + got * channels_, frames + count * channels_, 0.0f);
}
