// SPDX-License-Identifier: GPL-3.0-or-later
// Makes permission bits bind for the calling thread while it lives, also for
// root (drops the capabilities that override them: reading, writing and
// owning anything). Active() is false where that is not possible; skip the
// test then.
#pragma once

#include <linux/capability.h>

class PermissionsBind {
 public:
  PermissionsBind();
  ~PermissionsBind();
  PermissionsBind(const PermissionsBind&) = delete;
  PermissionsBind& operator=(const PermissionsBind&) = delete;
  bool Active() const { return active_; }

 private:
  bool active_ = false;
  bool dropped_ = false;
  __user_cap_data_struct saved_[2] = {};
};
