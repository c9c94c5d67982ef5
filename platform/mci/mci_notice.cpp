// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_notice.h"

#include "platform/core/messages.h"
#include "platform/core/post.h"

void MciNoticeSlot::Arm(WindowHandle window) {
  WindowHandle previous = nullptr;
  {
    std::lock_guard lock(mutex_);
    previous = pending_;
    pending_ = window;
  }
  // Posted after the lock is released; a null previous window posts nothing.
  PostNow(previous, MCI_NOTIFY_SUPERSEDED);
}

void MciNoticeSlot::Resolve(unsigned code) {
  WindowHandle window = nullptr;
  {
    std::lock_guard lock(mutex_);
    window = pending_;
    pending_ = nullptr;
  }
  PostNow(window, code);
}

void MciNoticeSlot::PostNow(WindowHandle window, unsigned code) const {
  if (window == nullptr) return;
  if (NoticeBatch::Hold({window, code, deviceId_})) return;
  PostToWindow(window, MM_MCINOTIFY, code, MakeLParam(deviceId_, 0));
}

namespace {
thread_local NoticeBatch* currentBatch = nullptr;
}  // namespace

NoticeBatch::NoticeBatch() : outer_(currentBatch) {
  if (outer_ == nullptr) currentBatch = this;
}

NoticeBatch::~NoticeBatch() {
  if (outer_ != nullptr) return;
  currentBatch = nullptr;
  for (const Held& notice : held_) {
    PostToWindow(notice.window, MM_MCINOTIFY, notice.code, MakeLParam(notice.deviceId, 0));
  }
}

bool NoticeBatch::Hold(const Held& notice) {
  if (currentBatch == nullptr) return false;
  currentBatch->held_.push_back(notice);
  return true;
}

bool MciNoticeSlot::Pending() const {
  std::lock_guard lock(mutex_);
  return pending_ != nullptr;
}
