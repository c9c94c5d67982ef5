// What the audio engine mixes and whom it feeds: playback sources on a line,
// and capture sinks that receive what is being recorded.
//
// Thread: the engine calls Render and Capture on its render thread (the audio
// device's thread, or the thread calling RenderFrames on the manual clock),
// with its own lock held, one block at a time. They must be real-time safe:
// copy between lock-free rings and the block, read atomics, take only locks
// that other threads hold for a few instructions, never touch a file or the
// allocator, and never call back into the engine. On the manual clock (only)
// they may wait for their stream worker, so that every frame is exact.
#pragma once

#include <cstddef>

#include "platform/media/line_gain.h"

class EngineSource {
 public:
  virtual ~EngineSource() = default;
  // WAVE, MIDI or CD: the line whose gain scales this source.
  virtual AudioLine Line() const = 0;
  // Writes frames stereo frames at the mix rate into out (zeroed beforehand;
  // a source that plays nothing leaves it so). True when something a waiter
  // may wait for happened in the block (a play ended): the engine then wakes
  // its waiters, and only then.
  virtual bool Render(float* out, std::size_t frames) = 0;
  // Off the render thread, after a block that reported an event: posts the
  // notices the render held back (render_notice.h).
  virtual void DeliverNotices() {}
};

class EngineSink {
 public:
  virtual ~EngineSink() = default;
  // frames stereo frames at the mix rate: the sum of the recording sources.
  // True as Render's.
  virtual bool Capture(const float* in, std::size_t frames) = 0;
};
