// SPDX-License-Identifier: GPL-3.0-or-later
// The parsed text of the profile files read lately, so that the many reads a
// paint makes cost one stat of the file each.
//
// An entry is used only while the file's identity on disk (device, inode,
// size, modification and status-change times) is unchanged, so a change by
// any process is seen at the next read. File times tick coarsely, so a
// change in the same tick as the one cached would keep the identity; an entry
// is therefore trusted only when the file's time stamps lie well away from the
// moment it was read (long before it, or, for a file dated in the future, long
// after it), and a file changed just now is read again at every use.
//
// Thread: not thread-safe; the profile module calls it under its lock.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "platform/profile/profile_text.h"

class ProfileCache {
 public:
  // Coarser than any file system's time stamps (FAT's are two seconds).
  static constexpr std::int64_t kSettleNanoseconds = 3'000'000'000;

  // settleNanoseconds: how long before a read the file must have last changed
  // for its entry to be trusted.
  explicit ProfileCache(std::int64_t settleNanoseconds = kSettleNanoseconds) : settleNanoseconds_(settleNanoseconds) {}

  // The parsed file at path, read again when it changed; nullptr when there
  // is no readable file. The text stays valid for as long as it is held.
  std::shared_ptr<const ProfileText> Get(const std::string& path);

  // Drops what is known of path; a writer calls it after replacing the file.
  void Forget(const std::string& path);

 private:
  struct Entry {
    std::string path;
    struct stat info {};
    bool trusted = false;
    std::shared_ptr<const ProfileText> text;
    std::uint64_t lastUse = 0;
  };

  std::int64_t settleNanoseconds_;
  std::vector<Entry> entries_;
  std::uint64_t clock_ = 0;
};
