#include "midi/midi_playlist.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "platform/profile/profile.h"

namespace {

constexpr const char* kSection = "Templist";
constexpr const char* kAbsent = "No Title";

std::string MidiListPath() {
  std::vector<char> directory(PATH_MAX, '\0');
  const unsigned length = GetWindowsDirectory(directory.data(), static_cast<unsigned>(directory.size()));
  if (length >= directory.size()) {
    directory.resize(length + 1);
    GetWindowsDirectory(directory.data(), static_cast<unsigned>(directory.size()));
  }
  return std::string(directory.data()) + "/midilist.ini";
}

}  // namespace

int ReadMidiPlaylistTotal() {
  const unsigned total = GetPrivateProfileInt(kSection, "TotalListItems", 0, MidiListPath().c_str());
  // A negative or absurd count written by hand reads as no list.
  return total > static_cast<unsigned>(INT_MAX) ? 0 : static_cast<int>(total);
}

bool ReadMidiPlaylistItem(int index, std::string& path) {
  const std::string key = std::to_string(index);
  const std::string file = MidiListPath();
  // A stored path is read whole, however long: the buffer grows until the value fits.
  std::vector<char> item(PATH_MAX, '\0');
  while (GetPrivateProfileString(kSection, key.c_str(), kAbsent, item.data(), static_cast<unsigned>(item.size()),
                                 file.c_str()) + 1 >= item.size()) {
    item.resize(item.size() * 2);
  }
  if (std::strcmp(item.data(), kAbsent) == 0) {
    return false;
  }
  path = item.data();
  return true;
}
