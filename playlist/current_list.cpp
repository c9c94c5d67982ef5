// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/current_list.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/window/message_box.h"
#include "playlist/list_sections.h"
#include "rack/rack_state.h"

namespace {

// PATH_MAX counts the closing null, a std::string's size does not.
constexpr std::size_t kLongestPath = PATH_MAX - 1;

// path is overwritten as soon as the entry can be read, even when its file is gone; use it only
// after true.
bool Playable(PlaylistKind kind, int index, std::string& path) {
  return ReadCurrentListItem(kind, index, path) && ListItemFileExists(path);
}

void TellSkippedItems(PlaylistKind kind, int skipped, int total) {
  std::string text;
  if (skipped == total) {
    text = std::string("None of the ") + std::to_string(total) + " files of the current " + PlaylistKindWord(kind) +
           " playlist can be found.";
  } else {
    text = std::to_string(skipped) + " of the " + std::to_string(total) + " files of the current " +
           PlaylistKindWord(kind) + " playlist cannot be found. " + (skipped == 1 ? "It is" : "They are") + " skipped.";
  }
  MessageBox(Rack.mainWindow, text.c_str(), "Playlist", MB_OK | MB_ICONWARNING);
}

}  // namespace

int ReadCurrentListTotal(PlaylistKind kind) {
  return std::min(ReadListCount(ListFilePath(kind), kCurrentListSection, kTotalListItemsKey), kMaxPlaylistFiles);
}

bool ReadCurrentListItem(PlaylistKind kind, int index, std::string& path) {
  const std::string key = std::to_string(index);
  std::string item = ReadListValue(ListFilePath(kind), kCurrentListSection, key.c_str(), kMissingEntry);
  // The fallback doubles as the mark for absent, so an entry stored with that very text counts as
  // absent too. On false, path keeps its former content.
  if (item == kMissingEntry || item.empty() || item.size() > kLongestPath) {
    return false;
  }
  path = std::move(item);
  return true;
}

bool WriteCurrentList(PlaylistKind kind, const std::vector<std::string>& paths) {
  // What lies beyond the limit is dropped without a sign in the result.
  const std::size_t count = std::min(paths.size(), static_cast<std::size_t>(kMaxPlaylistFiles));
  return WriteListSection(ListFilePath(kind), kCurrentListSection,
                          std::vector<std::string>(paths.begin(), paths.begin() + static_cast<std::ptrdiff_t>(count)));
}

PlayNext FindCurrentListItem(PlaylistKind kind, int& index, bool runStarts, std::string& path) {
  const int total = ReadCurrentListTotal(kind);
  if (total == 0) {
    return PlayNext::Nothing;
  }
  int playable = 0;
  if (runStarts) {
    std::string ignored;
    // Counts the whole list, also the items before index, so UsedUp below still means that
    // something in the list can be played.
    for (int i = 0; i < total; ++i) {
      playable += Playable(kind, i, ignored) ? 1 : 0;
    }
    if (playable < total) {
      TellSkippedItems(kind, total - playable, total);
    }
    if (playable == 0) {
      return PlayNext::Nothing;
    }
  }
  // index is written only on Found. In a list of 5 with index 2 and the files of items 2 and 3
  // gone, it becomes 4; with item 4 gone as well, it stays 2.
  for (int i = std::max(index, 0); i < total; ++i) {
    if (Playable(kind, i, path)) {
      index = i;
      return PlayNext::Found;
    }
  }
  if (!runStarts) {
    // A list that has nothing left to play at all must not be started over
    // and over by auto repeat.
    std::string ignored;
    // One playable item settles it, so the search stops there.
    for (int i = 0; i < total && playable == 0; ++i) {
      playable += Playable(kind, i, ignored) ? 1 : 0;
    }
    if (playable == 0) {
      return PlayNext::Nothing;
    }
  }
  return PlayNext::UsedUp;
}
