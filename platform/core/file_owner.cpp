// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/file_owner.h"

#include <unistd.h>

bool KeepFileOwner(int fd, const struct stat& previous, mode_t mode) {
  if (previous.st_uid == ::geteuid() && previous.st_gid == ::getegid()) return true;
  // Only a privileged writer can give the file back to its owner; a member
  // of the old group can keep the group at least.
  if (::fchown(fd, previous.st_uid, previous.st_gid) == 0) return true;
  if (previous.st_gid == ::getegid() || ::fchown(fd, static_cast<uid_t>(-1), previous.st_gid) == 0) return true;
  return ::fchmod(fd, mode & ~static_cast<mode_t>(S_IRWXG | S_ISGID)) == 0;
}
