// SPDX-License-Identifier: GPL-3.0-or-later
// What the audio engine mixes and whom it feeds: playback sources on a line,
// and capture sinks that receive what is being recorded.
//
// Thread: the engine calls Render and Capture on its render thread (the audio
// device's thread, or the thread calling RenderFrames on the manual clock),
// one block at a time, holding no lock of its own (its list of sources is
// published by an atomic swap). They must copy between lock-free rings and
// the block, read atomics, never touch a file or the allocator, and never
// call back into the engine. They may take their device's state lock: its
// command thread holds that for a state change (no file or device I/O), so a
// command can hold a block up by as long. On the manual clock (only) they may
// wait for their stream worker, so that every frame is exact.
#pragma once

#include <atomic>
#include <cstddef>

#include "platform/media/line_gain.h"

// What a source tells when a run starts: the engine's output, resting since
// nothing played, starts again.
class EngineWaker {
 public:
  virtual void Wake() = 0;

 protected:
  ~EngineWaker() = default;
};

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
  // Whether the source plays (or records, or rings out) now: the engine lets
  // the output rest once no source has been busy for a while. Called on the
  // render thread after Render. A source that cannot tell is always busy.
  virtual bool Busy() const { return true; }

  // The engine that mixes the source: AddSource sets it, RemoveSource clears it.
  void SetWaker(EngineWaker* waker) { waker_.store(waker, std::memory_order_release); }

 protected:
  // Wakes the engine when it goes out of scope. A transport's command that
  // starts a run declares one before it takes its lock, so the wake comes
  // after the lock is let go: the output may render at once, and its render
  // takes that lock.
  class WakeOnReturn {
   public:
    explicit WakeOnReturn(const EngineSource& source) : source_(source) {}
    ~WakeOnReturn() {
      if (EngineWaker* waker = source_.waker_.load(std::memory_order_acquire)) waker->Wake();
    }
    WakeOnReturn(const WakeOnReturn&) = delete;
    WakeOnReturn& operator=(const WakeOnReturn&) = delete;

   private:
    const EngineSource& source_;
  };

 private:
  std::atomic<EngineWaker*> waker_{nullptr};
};

class EngineSink {
 public:
  virtual ~EngineSink() = default;
  // frames stereo frames at the mix rate: the sum of the recording sources.
  // True as Render's.
  virtual bool Capture(const float* in, std::size_t frames) = 0;
  // The capture input is gone (AudioRenderer::CaptureLost): a recording ends
  // with what it has. Any thread; must not call back into the engine.
  virtual void CaptureLost() {}
};
