// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_store.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/config_dir.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_file.h"
#include "platform/profile/profile_path.h"

namespace {

// Holds the module's lock and cache, checks what may be written, and carries out edits.
// ApplyProfileEdit follows links to the real file, reads and parses it, hands the text to the
// caller's edit, and replaces the file only when that reports a change. Failures come back as
// false with a reason, which a caller can pass to TellProfileWriteFailure once the lock is
// released.
bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

std::atomic<ProfileWriteFailureHandler> failureHandler{nullptr};

}  // namespace

std::mutex& ProfileLock() {
  static std::mutex lock;
  return lock;
}

ProfileCache& ProfileFileCache() {
  static ProfileCache cache;
  return cache;
}

bool IsWritableProfileSection(std::string_view section) {
  // The parser ends a section name at its first ']', so "a]b" would read back as "a".
  return !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

bool IsWritableProfileKey(std::string_view key) {
  const std::string_view name = TrimBlanks(key);
  // The line break test takes the untrimmed key, because trimming drops a '\r' at either end. A
  // leading ';' or '[' would make the line a comment or a header.
  return !name.empty() && !HasLineBreak(key) && name.front() != ';' && name.front() != '[' &&
         key.find('=') == std::string_view::npos;
}

bool IsWritableProfileValue(std::string_view value) { return !HasLineBreak(value); }

bool ApplyProfileEdit(const std::string& path, std::string& why, const std::function<bool(ProfileText&)>& edit) {
  std::string target;
  if (!ProfileWriteTarget(path, target, why)) return false;

  std::string bytes;
  struct stat info {};
  const ProfileFileRead read = ReadProfileFile(target, bytes, info);
  if (read == ProfileFileRead::Failed) {
    // Saved at once, as the stat call below may overwrite errno.
    const int error = errno;
    struct stat status {};
    why = ::stat(target.c_str(), &status) == 0 && !S_ISREG(status.st_mode)
              ? target + " is not a regular file"
              : target + " cannot be read: " + std::strerror(error);
    return false;
  }
  if (read == ProfileFileRead::TooLarge) {
    why = target + " is larger than a settings file can be (16 MiB)";
    return false;
  }
  const bool exists = read == ProfileFileRead::Ok;
  // A read-only file stays as it is, although its directory would let a
  // rename replace it.
  if (exists && ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
    why = target + " is write-protected";
    return false;
  }

  ProfileText text = ParseProfileText(bytes);
  // Nothing to change counts as success, and no folder is made for it.
  if (!edit(text)) return true;
  if (InConfigDirectory(path) && !EnsureConfigDirectory()) {
    why = "the folder " + ConfigDirectory() + " cannot be made";
    return false;
  }

  const bool written = ReplaceProfileFile(target, RenderProfileText(text), exists ? &info : nullptr, &why);
  // Reads look in the cache under the path they resolved, which may be a link to target. Both
  // entries go, also after a failed write.
  ProfileFileCache().Forget(path);
  ProfileFileCache().Forget(target);
  return written;
}

void SetProfileWriteFailureHandler(ProfileWriteFailureHandler handler) { failureHandler.store(handler); }

void TellProfileWriteFailure(const std::string& path, const std::string& why) {
  if (ProfileWriteFailureHandler handler = failureHandler.load()) handler(path.c_str(), why.c_str());
}
