// SPDX-License-Identifier: GPL-3.0-or-later
// A profile file read once, for a caller that looks up many keys of it in a
// row: the lookups of GetPrivateProfileString (profile.h), on one parse of
// the file, with whole values instead of buffers. A file just changed would
// otherwise be read and parsed again at every lookup.
//
// Thread: any; a snapshot is a plain value and does not see later changes.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct ProfileText;

class ProfileSnapshot {
 public:
  // The file as profile.h names it; a missing or unreadable one reads empty.
  explicit ProfileSnapshot(const std::string& file);

  // The value of section/key, whole; nothing when it is missing.
  std::optional<std::string> Value(std::string_view section, std::string_view key) const;
  // section/key as GetPrivateProfileInt reads it; defaultValue when missing.
  unsigned Int(std::string_view section, std::string_view key, int defaultValue) const;
  // The key names of the section and the names of the sections, in file
  // order, each once.
  std::vector<std::string> KeyNames(std::string_view section) const;
  std::vector<std::string> SectionNames() const;
  // Every key of the section with its value (as Value gives it), in file
  // order: one pass over a section of thousands of keys.
  std::vector<std::pair<std::string, std::string>> Entries(std::string_view section) const;

 private:
  std::shared_ptr<const ProfileText> text_;
};
