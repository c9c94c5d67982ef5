// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/config_dir.h"
#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_file.h"
#include "platform/profile/profile_path.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_text.h"
#include "platform/profile/profile_value.h"

namespace {

// The "key=value" strings of a section write, each ended by a NUL, the list
// by one more; false when one of them could not be written as it is.
bool SplitSectionEntries(const char* pairs, std::vector<std::pair<std::string, std::string>>& entries) {
  // Each step passes one entry and its NUL, and an empty entry ends the list: "a=1\0b=2\0\0" gives
  // two entries. An empty list succeeds with none.
  for (const char* entry = pairs; *entry != '\0'; entry += std::strlen(entry) + 1) {
    const std::string_view text(entry);
    // Only the first equals sign splits, so "a=b=c" gives key "a" and value "b=c".
    const std::size_t eq = text.find('=');
    if (eq == std::string_view::npos) return false;
    const std::string_view key = text.substr(0, eq);
    const std::string_view value = text.substr(eq + 1);
    if (!IsWritableProfileKey(key) || !IsWritableProfileValue(value)) return false;
    entries.emplace_back(std::string(key), std::string(value));
  }
  return true;
}

}  // namespace

unsigned GetWindowsDirectory(char* buffer, unsigned size) {
  try {
    const std::string dir = ConfigDirectory();
    CopyProfileText(dir, buffer, size);
    // The full length is returned even when it exceeds size: a directory of 100 characters with
    // size 64 still gives 100.
    return static_cast<unsigned>(dir.size());
  } catch (...) {
    return CopyProfileText("", buffer, size);
  }
}

unsigned GetPrivateProfileString(const char* section, const char* key, const char* defaultValue, char* buffer,
                                 unsigned size, const char* file) {
  // A null default is read as empty text, since a string_view cannot be built from a null pointer.
  const std::string_view fallback = defaultValue == nullptr ? "" : defaultValue;
  if (buffer == nullptr || size == 0) return 0;
  try {
    const std::string path = ResolveProfilePath(file);
    // Held until the copy is done, because value points into text, which comes from the shared
    // cache.
    std::lock_guard<std::mutex> hold(ProfileLock());
    // An empty path skips the cache, and the call goes on as if the file held nothing.
    const auto text = path.empty() ? nullptr : ProfileFileCache().Get(path);
    // A null section asks for the section names and wins over a null key, which asks for the key
    // names of one section. Neither list uses the default, so without a file both come out empty.
    if (section == nullptr) {
      return CopyProfileNameList(text ? ProfileSectionNames(*text) : std::vector<std::string>{}, buffer, size);
    }
    if (key == nullptr) {
      return CopyProfileNameList(text ? ProfileKeyNames(*text, section) : std::vector<std::string>{}, buffer, size);
    }
    const std::string* value = text ? FindProfileValue(*text, section, key) : nullptr;
    return CopyProfileText(value != nullptr ? std::string_view(*value) : fallback, buffer, size);
  } catch (...) {
    return CopyProfileText(fallback, buffer, size);
  }
}

unsigned GetPrivateProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
  // A negative default comes back converted to unsigned: -1 becomes the largest unsigned value.
  const unsigned fallback = static_cast<unsigned>(defaultValue);
  if (section == nullptr || key == nullptr) return fallback;
  try {
    const std::string path = ResolveProfilePath(file);
    if (path.empty()) return fallback;
    std::lock_guard<std::mutex> hold(ProfileLock());
    const auto text = ProfileFileCache().Get(path);
    const std::string* value = text ? FindProfileValue(*text, section, key) : nullptr;
    // The fallback covers a missing key only; a value that is present goes to ParseProfileInt
    // whatever it holds.
    return value != nullptr ? ParseProfileInt(*value) : fallback;
  } catch (...) {
    return fallback;
  }
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value, const char* file) {
  // With all three null the call succeeds without touching a file; a key or value without a
  // section fails.
  if (section == nullptr) return key == nullptr && value == nullptr;
  // Text that cannot be written is turned down here, before the path is resolved, and without a
  // call to TellProfileWriteFailure.
  if (!IsWritableProfileSection(section)) return false;
  if (key != nullptr && !IsWritableProfileKey(key)) return false;
  if (value != nullptr && !IsWritableProfileValue(value)) return false;
  // Declared outside the try block so that the failure report below can still use them after an
  // exception.
  std::string path;
  std::string why;
  bool written = false;
  try {
    path = ResolveProfilePath(file);
    if (path.empty()) return false;
    std::lock_guard<std::mutex> hold(ProfileLock());
    written = ApplyProfileEdit(path, why, [&](ProfileText& text) {
      // The key is tested first, so a null key deletes the whole section even when a value is
      // given. A null value with a key deletes just that key.
      if (key == nullptr) return DeleteProfileSection(text, section);
      if (value == nullptr) return DeleteProfileKey(text, section, key);
      return SetProfileValue(text, section, key, value);
    });
  } catch (...) {
    why = "there was not enough memory";
  }
  // Told with the lock let go, so the handler may read or write settings itself.
  if (!written) TellProfileWriteFailure(path, why);
  return written;
}

bool WritePrivateProfileSection(const char* section, const char* pairs, const char* file) {
  // Null pairs delete the section through the other function, which does its own checks, locking
  // and reporting. An empty list instead goes on to ReplaceProfileSection with no entries.
  if (pairs == nullptr) return section != nullptr && WritePrivateProfileString(section, nullptr, nullptr, file);
  if (section == nullptr || !IsWritableProfileSection(section)) return false;
  std::string path;
  std::string why;
  bool written = false;
  try {
    std::vector<std::pair<std::string, std::string>> entries;
    // All entries are checked before the lock is taken, so one bad entry leaves the file as it
    // was.
    if (!SplitSectionEntries(pairs, entries)) return false;
    path = ResolveProfilePath(file);
    if (path.empty()) return false;
    std::lock_guard<std::mutex> hold(ProfileLock());
    written =
        ApplyProfileEdit(path, why, [&](ProfileText& text) { return ReplaceProfileSection(text, section, entries); });
  } catch (...) {
    why = "there was not enough memory";
  }
  if (!written) TellProfileWriteFailure(path, why);
  return written;
}

bool DeleteProfileFile(const char* file) {
  try {
    const std::string path = ResolveProfilePath(file);
    if (path.empty()) return false;
    std::lock_guard<std::mutex> hold(ProfileLock());
    // Dropped even if the unlink then fails, so later reads do not rely on the old cached text.
    ProfileFileCache().Forget(path);
    if (::unlink(path.c_str()) == 0) return true;
    struct stat info {};
    // A file that was already absent counts as deleted. lstat does not follow links, so a dangling
    // link that could not be removed still counts as present.
    return ::lstat(path.c_str(), &info) != 0 && errno == ENOENT;
  } catch (...) {
    return false;
  }
}

// Moves by content: the source is parsed, written over the target through ApplyProfileEdit, and
// unlinked only after that succeeds. A failed edit therefore leaves the source in place.
bool MoveProfileFile(const char* source, const char* file) {
  std::string path;
  std::string why;
  bool moved = false;
  try {
    const std::string from = ResolveProfilePath(source);
    path = ResolveProfilePath(file);
    if (from.empty() || path.empty()) return false;
    // A unique_lock, because the branch for a missing source has to let go early.
    std::unique_lock<std::mutex> hold(ProfileLock());
    std::string bytes;
    struct stat sourceInfo {};
    const ProfileFileRead read = ReadProfileFile(from, bytes, sourceInfo);
    if (read == ProfileFileRead::Missing) {
      ProfileFileCache().Forget(path);
      // DeleteProfileFile takes the same non-recursive mutex, so calling it with the lock held
      // would deadlock. A missing source thus removes the target too.
      hold.unlock();
      return DeleteProfileFile(file);
    }
    if (read != ProfileFileRead::Ok) {
      why = from + " cannot be read";
    } else {
      // The edit replaces the whole text; what the file held before only
      // decides whether it may be replaced.
      const ProfileText text = ParseProfileText(bytes);
      moved = ApplyProfileEdit(path, why, [&](ProfileText& old) {
        // Compared before old is overwritten; afterwards the two would always be equal.
        const bool changed = RenderProfileText(old) != RenderProfileText(text);
        old = text;
        return changed;
      });
    }
    ProfileFileCache().Forget(from);
    if (moved) ::unlink(from.c_str());
  } catch (...) {
    why = "there was not enough memory";
  }
  // The lock ended with the try block, so the handler may use the settings here as well.
  if (!moved) TellProfileWriteFailure(path, why);
  return moved;
}
