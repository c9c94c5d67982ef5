// SPDX-License-Identifier: GPL-3.0-or-later
// The device thread's side of the engine's rest (audio_engine.h): a backend
// whose renderer is no longer Awake stops its device (closes it, corks it, or
// simply stops asking) and waits here until Wake, so a resting output wakes
// nobody.
//
// Thread: Wait on the device thread; Wake and Close from any other.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "platform/media/audio_backend.h"

class OutputRest {
 public:
  // Returns once renderer is awake (at once when it is) or the rest is closed.
  void Wait(const AudioRenderer& renderer) {
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [&] { return closed_ || renderer.Awake(); });
  }
  // The same, and also once running is false: for a thread that is stopped
  // while the rest stays open for the next one (set running, then Wake).
  void Wait(const AudioRenderer& renderer, const std::atomic<bool>& running) {
    std::unique_lock lock(mutex_);
    woken_.wait(lock, [&] { return closed_ || renderer.Awake() || !running.load(); });
  }

  // The renderer's Awake holds again; it was set before this call.
  void Wake() {
    // Taking the lock orders the renderer's change before a waiter's check.
    { std::lock_guard lock(mutex_); }
    woken_.notify_all();
  }

  // The backend is closing: Wait no longer waits.
  void Close() {
    {
      std::lock_guard lock(mutex_);
      closed_ = true;
    }
    woken_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woken_;
  bool closed_ = false;
};
