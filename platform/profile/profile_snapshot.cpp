// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_snapshot.h"

#include <algorithm>
#include <mutex>

#include "platform/profile/profile_path.h"
#include "platform/profile/profile_store.h"
#include "platform/profile/profile_text.h"
#include "platform/profile/profile_value.h"

// Holds one parsed file and answers lookups from it without going back to the disk. The
// constructor resolves the name and takes the parse from the shared cache under the module's lock;
// after that text_ is const, and lookups take no lock. An unusable name or an exception leaves
// text_ null, which every lookup treats as an empty file.
ProfileSnapshot::ProfileSnapshot(const std::string& file) {
  try {
    const std::string path = ResolveProfilePath(file.c_str());
    if (path.empty()) return;
    std::lock_guard<std::mutex> hold(ProfileLock());
    text_ = ProfileFileCache().Get(path);
  } catch (...) {
    text_.reset();
  }
}

std::optional<std::string> ProfileSnapshot::Value(std::string_view section, std::string_view key) const {
  const std::string* value = text_ != nullptr ? FindProfileValue(*text_, section, key) : nullptr;
  if (value == nullptr) return std::nullopt;
  // As the calls copy it into a caller's buffer: up to a NUL the file may hold.
  return std::string(ValueUpToNul(*value));
}

// A key that is present but holds no number gives 0, not defaultValue. A default of -1 comes back
// as 4294967295.
unsigned ProfileSnapshot::Int(std::string_view section, std::string_view key, int defaultValue) const {
  const std::string* value = text_ != nullptr ? FindProfileValue(*text_, section, key) : nullptr;
  return value != nullptr ? ParseProfileInt(*value) : static_cast<unsigned>(defaultValue);
}

std::vector<std::string> ProfileSnapshot::KeyNames(std::string_view section) const {
  return text_ != nullptr ? ProfileKeyNames(*text_, section) : std::vector<std::string>{};
}

std::vector<std::string> ProfileSnapshot::SectionNames() const {
  return text_ != nullptr ? ProfileSectionNames(*text_) : std::vector<std::string>{};
}

std::vector<std::pair<std::string, std::string>> ProfileSnapshot::Entries(std::string_view section) const {
  if (text_ == nullptr) return {};
  auto entries = ProfileEntries(*text_, section);
  // The new string is complete before the assignment starts, which matters because the view points
  // into the value being replaced.
  for (auto& [key, value] : entries) value = std::string(ValueUpToNul(value));
  return entries;
}
