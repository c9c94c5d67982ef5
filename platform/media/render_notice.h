// SPDX-License-Identifier: GPL-3.0-or-later
// The completion notice of a run that the render thread ended, held until a
// thread that may allocate posts it: posting a message allocates, and the
// render thread must not.
//
// The engine calls its sources' DeliverNotices off the render thread after a
// block that reported an event (on the manual clock, at once, on the thread
// rendering). A command delivers what is pending before it arms a new notice,
// so a finished run's notice is never taken for superseded.
//
// Thread: every call under its owner's lock.
#pragma once

#include "platform/mci/mci_notice.h"

class RenderNotice {
 public:
  // The render thread: the run ended with code.
  void Defer(unsigned code) {
    code_ = code;
    pending_ = true;
  }
  // Any other thread: posts it, if one is pending.
  void Deliver(MciNoticeSlot& slot) {
    if (!pending_) return;
    pending_ = false;
    slot.Resolve(code_);
  }
  // A command that starts a run: the ended run's notice first, then window
  // becomes the pending one.
  void Arm(MciNoticeSlot& slot, WindowHandle window) {
    Deliver(slot);
    slot.Arm(window);
  }
  // The run ended with code: posted at once by a thread that may post (now),
  // held back for Deliver on the render thread.
  void End(MciNoticeSlot& slot, unsigned code, bool now) {
    if (!now) {
      Defer(code);
      return;
    }
    Deliver(slot);
    slot.Resolve(code);
  }

 private:
  bool pending_ = false;
  unsigned code_ = 0;
};
