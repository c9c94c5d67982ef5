// SPDX-License-Identifier: GPL-3.0-or-later
// The completion notice pending on one device.
//
// A device holds at most one pending notice: the window that asked for it.
// Whoever ends what the notice waits for resolves it with a code; the notice
// is posted (MM_MCINOTIFY, the code, the device identifier) exactly once.
//
// Thread: any; the slot locks itself. It posts through PostToWindow, which
// must not call back into media control. While a NoticeBatch lives on the
// thread, what the slot would post is held and posted when the batch ends.
#pragma once

#include <mutex>
#include <vector>

#include "platform/core/types.h"

class MciNoticeSlot {
 public:
  explicit MciNoticeSlot(unsigned deviceId) : deviceId_(deviceId) {}
  MciNoticeSlot(const MciNoticeSlot&) = delete;
  MciNoticeSlot& operator=(const MciNoticeSlot&) = delete;

  unsigned DeviceId() const { return deviceId_; }

  // Makes window the pending notice; one still pending is posted as superseded.
  // A null window only supersedes.
  void Arm(WindowHandle window);

  // Posts the pending notice with code, if there is one.
  void Resolve(unsigned code);

  // Posts a notice for a command that is already done, bypassing the slot.
  void PostNow(WindowHandle window, unsigned code) const;

  bool Pending() const;

 private:
  const unsigned deviceId_;
  mutable std::mutex mutex_;
  WindowHandle pending_ = nullptr;
};

// Holds back the notices the calling thread's slots post while it lives, and
// posts them, in order, when it ends: a command declares one before it takes
// its transport's lock, so no notice is posted (which allocates and may take
// the window system's locks) under a lock the render thread needs. Batches
// on one thread nest; the outermost posts.
class NoticeBatch {
 public:
  NoticeBatch();
  ~NoticeBatch();
  NoticeBatch(const NoticeBatch&) = delete;
  NoticeBatch& operator=(const NoticeBatch&) = delete;

  struct Held {
    WindowHandle window;
    unsigned code;
    unsigned deviceId;
  };
  // True when the post was held by a batch of this thread.
  static bool Hold(const Held& notice);

 private:
  std::vector<Held> held_;
  NoticeBatch* outer_;
};
