// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/list_sections.h"

#include <climits>
#include <cstdlib>
#include <map>
#include <set>

#include "playlist/playlist_files.h"
#include "playlist/playlist_names.h"

namespace {

// A stored path longer than this is no name of a file here.
constexpr std::size_t kLongestPath = PATH_MAX - 1;

// The numbered entries of a section ("1", "2"...), by number; a key that is
// not a number written plainly ("01", "+1") is none of them, as a lookup of
// the key "1" would not find it.
std::map<long, std::string> NumberedEntries(const ProfileSnapshot& file, const char* section) {
  std::map<long, std::string> numbered;
  for (auto& [key, value] : file.Entries(section)) {
    char* end = nullptr;
    const long number = std::strtol(key.c_str(), &end, 10);
    if (end != key.c_str() && *end == '\0' && std::to_string(number) == key) {
      numbered.emplace(number, std::move(value));
    }
  }
  return numbered;
}

}  // namespace

std::string ReadListValue(const ProfileSnapshot& file, const char* section, const char* key, const char* fallback) {
  return file.Value(section, key).value_or(fallback);
}

std::string ReadListValue(const std::string& file, const char* section, const char* key, const char* fallback) {
  return ReadListValue(ProfileSnapshot(file), section, key, fallback);
}

int ReadListCount(const ProfileSnapshot& file, const char* section, const char* key) {
  const unsigned count = file.Int(section, key, 0);
  // "-1" reads as 0xFFFFFFFF: no count at all.
  return count > static_cast<unsigned>(INT_MAX) ? 0 : static_cast<int>(count);
}

int ReadListCount(const std::string& file, const char* section, const char* key) {
  return ReadListCount(ProfileSnapshot(file), section, key);
}

std::vector<std::string> ReadListSection(const ProfileSnapshot& file, const std::string& section) {
  std::vector<std::string> paths;
  const int total = std::min(ReadListCount(file, section.c_str(), kTotalListItemsKey), kMaxPlaylistFiles);
  for (int i = 0; i < total; ++i) {
    const std::string key = std::to_string(i);
    std::string path = ReadListValue(file, section.c_str(), key.c_str(), kMissingEntry);
    if (path != kMissingEntry && !path.empty() && path.size() <= kLongestPath) {
      paths.push_back(std::move(path));
    }
  }
  return paths;
}

std::vector<std::string> ReadListSection(const std::string& file, const std::string& section) {
  return ReadListSection(ProfileSnapshot(file), section);
}

void WriteListSection(ProfileBatch& file, const std::string& section, const std::vector<std::string>& paths) {
  ProfileBatch::Entries entries;
  entries.emplace_back(kTotalListItemsKey, std::to_string(paths.size()));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    entries.emplace_back(std::to_string(i), paths[i]);
  }
  file.WriteSection(section.c_str(), entries);
}

bool WriteListSection(const std::string& file, const std::string& section, const std::vector<std::string>& paths) {
  ProfileBatch batch(file);
  WriteListSection(batch, section, paths);
  return batch.Commit();
}

std::vector<std::string> ReadPlaylistNames(const ProfileSnapshot& file) {
  std::vector<std::string> names;
  // The section is read in one pass: it may hold thousands of names.
  const std::map<long, std::string> numbered = NumberedEntries(file, kPlaylistSection);
  // A count written far too large by hand is bounded by the entries there.
  const long total = ReadListCount(file, kPlaylistSection, kTotalPlaylistKey);
  std::set<std::string> seen;
  for (auto it = numbered.lower_bound(1); it != numbered.end() && it->first <= total; ++it) {
    const std::string& name = it->second;
    if (name == kMissingEntry || !IsStorablePlaylistName(name)) {
      continue;
    }
    if (seen.insert(FoldPlaylistName(name)).second) {
      names.push_back(name);
    }
  }
  return names;
}

std::vector<std::string> ReadPlaylistNames(const std::string& file) { return ReadPlaylistNames(ProfileSnapshot(file)); }

void WritePlaylistNames(ProfileBatch& file, const std::vector<std::string>& names) {
  ProfileBatch::Entries entries;
  entries.emplace_back(kTotalPlaylistKey, std::to_string(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries.emplace_back(std::to_string(i + 1), names[i]);
  }
  file.WriteSection(kPlaylistSection, entries);
}

bool WritePlaylistNames(const std::string& file, const std::vector<std::string>& names) {
  ProfileBatch batch(file);
  WritePlaylistNames(batch, names);
  return batch.Commit();
}
