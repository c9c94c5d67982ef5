// SPDX-License-Identifier: GPL-3.0-or-later
// The output's thread renders the engine's blocks with the capture input that
// came in alongside them (the ALSA and the sound server outputs read their
// capture input on the output's own thread).
//
// The capture device hands over what it has, a little more or less than a
// block each time: a block and a margin are held back before any is used, so
// the jitter never leaves a hole in a take (silence leads it instead).
//
// Thread: the output's, but Flush, which the capture's owner may call while
// the output thread does not use the feed.
#pragma once

#include <algorithm>
#include <cstddef>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/capture_fifo.h"
#include "platform/media/output_pacer.h"

class CaptureFeed {
 public:
  static constexpr std::size_t kPrimeFrames = OutputPacer::kBlockFrames + 882;  // and 20 ms

  // capacityFrames, keepFrames: as CaptureFifo's; a device that hands its
  // input over in large pieces needs room for a piece.
  explicit CaptureFeed(std::size_t capacityFrames = AudioEngine::kMixRate / 2, std::size_t keepFrames = 0)
      : fifo_(capacityFrames, AudioEngine::kChannels, keepFrames) {}

  // A new capture starts: what an earlier one left is not its input.
  void Flush() {
    primed_ = false;
    while (fifo_.Size() > 0) fifo_.Pop(block_, AudioEngine::kBlockFrames);
  }
  void Push(const float* frames, std::size_t count) { fifo_.Push(frames, count); }

  // Renders frames into out in the engine's blocks, each with its captured
  // frames when hasCapture, else with none.
  void Render(AudioRenderer& renderer, float* out, std::size_t frames, bool hasCapture) {
    if (hasCapture && fifo_.Size() >= kPrimeFrames) primed_ = true;
    while (frames > 0) {
      const std::size_t n = std::min(frames, AudioEngine::kBlockFrames);
      if (hasCapture && primed_) {
        if (fifo_.Size() < n) primed_ = false;  // ran short all the same: prime again
        fifo_.Pop(block_, n);
      } else if (hasCapture) {
        std::fill_n(block_, n * AudioEngine::kChannels, 0.0f);
      }
      renderer.Render(out, hasCapture ? block_ : nullptr, n);
      out += n * AudioEngine::kChannels;
      frames -= n;
    }
  }

 private:
  CaptureFifo fifo_;
  bool primed_ = false;
  float block_[AudioEngine::kBlockFrames * AudioEngine::kChannels] = {};
};
