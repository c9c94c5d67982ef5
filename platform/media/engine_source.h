// What the audio engine mixes and whom it feeds: playback sources on a line,
// and capture sinks that receive what is being recorded.
//
// Thread: the engine calls Render and Capture on its render thread (the audio
// device's thread, or the thread calling RenderFrames on the manual clock),
// with its own lock held, one block at a time. Implementations lock their own
// state against the UI thread and must neither block for long nor call back
// into the engine.
#pragma once

#include <cstddef>

#include "platform/media/line_gain.h"

class EngineSource {
 public:
  virtual ~EngineSource() = default;
  // WAVE, MIDI or CD: the line whose gain scales this source.
  virtual AudioLine Line() const = 0;
  // Writes frames stereo frames at the mix rate into out (zeroed beforehand;
  // a source that plays nothing leaves it so).
  virtual void Render(float* out, std::size_t frames) = 0;
};

class EngineSink {
 public:
  virtual ~EngineSink() = default;
  // frames stereo frames at the mix rate: the sum of the recording sources.
  virtual void Capture(const float* in, std::size_t frames) = 0;
};
