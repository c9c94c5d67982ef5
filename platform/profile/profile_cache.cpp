// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_cache.h"

#include <algorithm>
#include <ctime>

#include "platform/profile/profile_file.h"

namespace {

// The program keeps a handful of files; more entries would only hold memory.
constexpr std::size_t kMaxEntries = 8;

std::int64_t Nanoseconds(const timespec& t) { return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec; }

bool SameIdentity(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
         Nanoseconds(a.st_mtim) == Nanoseconds(b.st_mtim) && Nanoseconds(a.st_ctim) == Nanoseconds(b.st_ctim);
}

// A time stamp far from the moment of the read, before it or after it (a
// file dated in the future), cannot be the one a change in the same tick as
// the read would leave: a later change gives a stamp of its own time.
bool FarFrom(std::int64_t stamp, std::int64_t now, std::int64_t settle) {
  return now - stamp > settle || stamp - now > settle;
}

bool SettledLongBefore(const struct stat& info, std::int64_t settle) {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return FarFrom(Nanoseconds(info.st_mtim), Nanoseconds(now), settle) &&
         FarFrom(Nanoseconds(info.st_ctim), Nanoseconds(now), settle);
}

}  // namespace

std::shared_ptr<const ProfileText> ProfileCache::Get(const std::string& path) {
  auto found = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.path == path; });
  struct stat now {};
  if (::stat(path.c_str(), &now) != 0) {
    if (found != entries_.end()) entries_.erase(found);
    return nullptr;
  }
  if (found != entries_.end() && found->trusted && SameIdentity(found->info, now)) {
    found->lastUse = ++clock_;
    return found->text;
  }

  std::string bytes;
  struct stat info {};
  const ProfileFileRead result = ReadProfileFile(path, bytes, info);
  if (result == ProfileFileRead::Missing || result == ProfileFileRead::Failed) {
    if (found != entries_.end()) entries_.erase(found);
    return nullptr;
  }
  auto text = std::make_shared<const ProfileText>(ParseProfileText(bytes));

  if (found == entries_.end()) {
    if (entries_.size() >= kMaxEntries) {
      found = std::min_element(entries_.begin(), entries_.end(),
                               [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; });
    } else {
      found = entries_.emplace(entries_.end());
    }
  }
  found->path = path;
  found->info = info;
  found->trusted = SettledLongBefore(info, settleNanoseconds_);
  found->text = text;
  found->lastUse = ++clock_;
  return text;
}

void ProfileCache::Forget(const std::string& path) {
  std::erase_if(entries_, [&](const Entry& e) { return e.path == path; });
}
