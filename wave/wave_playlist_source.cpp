#include "wave/wave_playlist_source.h"

#include <string>
#include <vector>

#include "platform/profile/profile.h"

namespace {

constexpr char kSection[] = "Templist";
constexpr char kMissingItem[] = "No Title";

std::string WavePlaylistFile() {
  std::vector<char> directory(4096, '\0');
  const unsigned length = GetWindowsDirectory(directory.data(), static_cast<unsigned>(directory.size()));
  if (length >= directory.size()) {
    directory.assign(length + 1, '\0');
    GetWindowsDirectory(directory.data(), static_cast<unsigned>(directory.size()));
  }
  return std::string(directory.data()) + "/wavelist.ini";
}

}  // namespace

int ReadWavePlaylistTotal() {
  const std::string file = WavePlaylistFile();
  const unsigned total = GetPrivateProfileInt(kSection, "TotalListItems", 0, file.c_str());
  // A negative count ("-1" reads as 0xFFFFFFFF) is no list at all; taken as
  // a number it would make play-next restart an empty list for ever.
  return total <= 0x7FFFFFFFu ? static_cast<int>(total) : 0;
}

bool ReadWavePlaylistItem(int index, std::string& path) {
  const std::string file = WavePlaylistFile();
  const std::string key = std::to_string(index);
  // Room for a path as long as the system allows, and a byte to tell that
  // nothing was cut.
  std::vector<char> item(4097, '\0');
  const unsigned length = GetPrivateProfileString(kSection, key.c_str(), kMissingItem, item.data(),
                                                  static_cast<unsigned>(item.size()), file.c_str());
  if (length + 1 >= item.size()) {
    return false;  // longer than any path: not a name this system can open
  }
  path.assign(item.data(), length);
  return path != kMissingItem;
}
