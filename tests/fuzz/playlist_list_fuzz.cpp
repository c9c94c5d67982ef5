// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes as a playlist list file (wavelist.ini, midilist.ini):
// the stored playlists' names, each list and the current one, as the editor
// and the decks read them.
//
// Besides not crashing, what is read must be what the program could write:
// names each once and storable, lists of at most 50 files with no missing
// entry among them; and written back in one batch, the file reads back the same.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "platform/profile/profile_batch.h"
#include "platform/profile/profile_snapshot.h"
#include "playlist/list_sections.h"
#include "playlist/playlist_files.h"
#include "playlist/playlist_names.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

struct Lists {
  std::vector<std::string> names;
  std::vector<std::vector<std::string>> stored;
  std::vector<std::string> current;
};

Lists Read(const std::string& file) {
  const ProfileSnapshot snapshot(file);
  Lists lists;
  lists.names = ReadPlaylistNames(snapshot);
  for (const std::string& name : lists.names) lists.stored.push_back(ReadListSection(snapshot, name));
  lists.current = ReadListSection(snapshot, kCurrentListSection);
  Check(ReadListCount(snapshot, kCurrentListSection, kTotalListItemsKey) >= 0);
  return lists;
}

void CheckList(const std::vector<std::string>& list) {
  Check(list.size() <= static_cast<std::size_t>(kMaxPlaylistFiles));
  for (const std::string& path : list) Check(!path.empty() && path != kMissingEntry);
}

// One folder for the run: the files are written over at each input.
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/jov300-playlist-fuzz-XXXXXX";
    return std::string(mkdtemp(pattern));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = Folder() + "/wavelist.ini";
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  const Lists lists = Read(file);
  for (std::size_t i = 0; i < lists.names.size(); ++i) {
    Check(IsStorablePlaylistName(lists.names[i]));
    for (std::size_t j = 0; j < i; ++j) Check(!SamePlaylistName(lists.names[i], lists.names[j]));
    CheckList(lists.stored[i]);
  }
  CheckList(lists.current);

  const std::string copy = Folder() + "/copy.ini";
  unlink(copy.c_str());
  ProfileBatch batch(copy);
  WritePlaylistNames(batch, lists.names);
  for (std::size_t i = 0; i < lists.names.size(); ++i) WriteListSection(batch, lists.names[i], lists.stored[i]);
  WriteListSection(batch, kCurrentListSection, lists.current);
  if (batch.Commit()) {
    const Lists again = Read(copy);
    Check(again.names == lists.names && again.stored == lists.stored && again.current == lists.current);
  }
  return 0;
}
