/*
 * Turns lists of paths and names into numbered profile entries and back. The writers build a
 * complete section in memory with EntryPairs and replace the old one in a single call, so a
 * shorter list leaves no stale entries behind. The readers take the stored count, limit it, and
 * fetch entry by entry through ReadListValue, with kMissingEntry as the fallback that marks a gap.
 * List items are numbered from 0 but playlist names from 1, and reader and writer must agree on
 * that.
 */
#include "playlist/list_sections.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>

#include "platform/profile/profile.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_names.h"

namespace {

// A stored path longer than this is no name of a file here.
constexpr std::size_t kLongestPath = PATH_MAX - 1;

// Each entry ends in a zero byte, and the terminator of the returned string adds the second zero
// that closes the block: "0=/a" and "1=/b" become "0=/a", zero, "1=/b", zero, zero. Callers must
// therefore pass the result on through c_str().
std::string EntryPairs(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string pairs;
  for (const auto& [key, value] : entries) {
    pairs += key;
    pairs += '=';
    pairs += value;
    pairs += '\0';
  }
  return pairs;
}

// The largest whole-number key of the section, so that a count written far
// too large by hand does not make a reader ask for keys that are not there.
long LargestNumberedKey(const std::string& file, const char* section) {
  std::vector<char> names(4096);
  // With no key given, the call returns all key names of the section, each ended by a zero, and a
  // result of size minus 2 means the list was cut. A return of 4094 for 4096 bytes thus doubles
  // the buffer and reads again.
  while (GetPrivateProfileString(section, nullptr, nullptr, names.data(), static_cast<unsigned>(names.size()),
                                 file.c_str()) == names.size() - 2) {
    names.resize(names.size() * 2);
  }
  // Stays -1 for a section without numbered keys, which makes the loop in ReadPlaylistNames run
  // zero times.
  long largest = -1;
  for (const char* name = names.data(); *name != '\0'; name += std::strlen(name) + 1) {
    char* end = nullptr;
    const long number = std::strtol(name, &end, 10);
    // Only keys that are digits to the end count: the key of the total fails at its first letter,
    // and "3x" fails at the x.
    if (end != name && *end == '\0' && number > largest) {
      largest = number;
    }
  }
  return largest;
}

}  // namespace

std::string ReadListValue(const std::string& file, const char* section, const char* key, const char* fallback) {
  std::vector<char> value(PATH_MAX + 1);
  for (;;) {
    const unsigned length = GetPrivateProfileString(section, key, fallback, value.data(),
                                                    static_cast<unsigned>(value.size()), file.c_str());
    // A cut value returns size minus 1, and so does one that just fits. Both are read again with
    // twice the room, so a value is returned only when it is surely whole.
    if (length + 1 < value.size()) {
      return std::string(value.data(), length);
    }
    value.resize(value.size() * 2);
  }
}

int ReadListCount(const std::string& file, const char* section, const char* key) {
  const unsigned count = GetPrivateProfileInt(section, key, 0, file.c_str());
  // "-1" reads as 0xFFFFFFFF: no count at all.
  return count > static_cast<unsigned>(INT_MAX) ? 0 : static_cast<int>(count);
}

std::vector<std::string> ReadListSection(const std::string& file, const std::string& section) {
  std::vector<std::string> paths;
  // The limit applies to entry numbers, not to paths found: a count of 70 reads items 0 to 49, and
  // two gaps among them give 48 paths, not the next two items.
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

// Writes as many paths as it gets; the limit of kMaxPlaylistFiles is applied when reading. An
// empty list still gives a section, with a count of 0.
bool WriteListSection(const std::string& file, const std::string& section, const std::vector<std::string>& paths) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.emplace_back(kTotalListItemsKey, std::to_string(paths.size()));
  for (std::size_t i = 0; i < paths.size(); ++i) {
    entries.emplace_back(std::to_string(i), paths[i]);
  }
  return WritePrivateProfileSection(section.c_str(), EntryPairs(entries).c_str(), file.c_str());
}

std::vector<std::string> ReadPlaylistNames(const std::string& file) {
  std::vector<std::string> names;
  // A count of 1000000 with 3 as the largest key present makes three rounds instead of a million
  // file reads.
  const long total = std::min<long>(ReadListCount(file, kPlaylistSection, kTotalPlaylistKey),
                                    LargestNumberedKey(file, kPlaylistSection));
  std::set<std::string> seen;
  for (long i = 1; i <= total; ++i) {
    const std::string key = std::to_string(i);
    std::string name = ReadListValue(file, kPlaylistSection, key.c_str(), kMissingEntry);
    if (name == kMissingEntry || !IsStorablePlaylistName(name)) {
      continue;
    }
    // The set holds folded names while the result keeps the spelling met first, so "Rock" followed
    // by "ROCK" gives just "Rock".
    if (seen.insert(FoldPlaylistName(name)).second) {
      names.push_back(std::move(name));
    }
  }
  return names;
}

bool WritePlaylistNames(const std::string& file, const std::vector<std::string>& names) {
  std::vector<std::pair<std::string, std::string>> entries;
  entries.emplace_back(kTotalPlaylistKey, std::to_string(names.size()));
  for (std::size_t i = 0; i < names.size(); ++i) {
    entries.emplace_back(std::to_string(i + 1), names[i]);
  }
  return WritePrivateProfileSection(kPlaylistSection, EntryPairs(entries).c_str(), file.c_str());
}
