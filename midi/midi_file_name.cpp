// SPDX-License-Identifier: GPL-3.0-or-later
#include <cctype>
#include <string>

#include "midi/midi_deck.h"

// Compares the last four characters in lower case, so "SONG.MID" passes and a name under four
// characters fails.
bool IsMidiFileName(const std::string& path) {
  if (path.size() < 4) {
    return false;
  }
  std::string extension = path.substr(path.size() - 4);
  for (char& c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension == ".mid" || extension == ".rmi";
}
