// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/permissions_bind.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>

// Clears the overriding capabilities for root and restores the saved sets on destruction; other
// users need no change and are active at once.
PermissionsBind::PermissionsBind() {
  if (geteuid() != 0) {
    active_ = true;
    return;
  }
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return;
  std::copy_n(data, 2, saved_);
  // The permitted set stays untouched, which is what lets the destructor raise these bits again.
  for (int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) data[cap / 32].effective &= ~(1u << (cap % 32));
  dropped_ = syscall(SYS_capset, &header, data) == 0;
  active_ = dropped_;
}

PermissionsBind::~PermissionsBind() {
  if (!dropped_) return;
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  syscall(SYS_capset, &header, saved_);
}
