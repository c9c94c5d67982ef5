// SPDX-License-Identifier: GPL-3.0-or-later
// The string table: the file filters of the open and save dialogs. The last
// character of each is the separator that the program turns into NULs.
#include "resources/resource_tables.h"

namespace {

const StringEntry kStrings[] = {
    {1001, "Wave Files(*.wav)|*.wav|"},
    {1002, "MIDI Files(*.mid; *.rmi)|*.mid;*.rmi|"},
    // Offered beside either of them by the decks' Open command.
    {1003, "Playlists(*.m3u; *.m3u8)|*.m3u;*.m3u8|"},
};

}  // namespace

const char* FindStringResource(unsigned id) {
  for (const StringEntry& s : kStrings) {
    if (s.id == id) {
      return s.text;
    }
  }
  return nullptr;
}
