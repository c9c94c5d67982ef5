// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/m3u_open.h"

#include <filesystem>
#include <vector>

#include "platform/window/message_box.h"
#include "playlist/current_list.h"
#include "playlist/deck_handover.h"
#include "playlist/editor_scratch.h"
#include "playlist/m3u_list.h"
#include "playlist/playlist_editor.h"
#include "rack/rack_state.h"

namespace {

// Turns another player's list into a deck's current list: the entries are read and filtered, cut
// to the limit, written as the kind's current list, and only then handed to the deck. Each check
// before the write shows its own box and returns, so a list that is unreadable or has no usable
// entry leaves the current one as it was. Notes on what was left out are gathered along the way
// and told last, in one box.
void Tell(const std::string& text, unsigned icon) {
  MessageBox(Rack.mainWindow, text.c_str(), "Playlist", MB_OK | icon);
}

}  // namespace

void OpenM3uOnDeck(unsigned target, const std::string& path) {
  const PlaylistKind kind = PlaylistTargetKind(target);
  const std::string name = std::filesystem::path(path).filename().string();
  const std::string word = PlaylistKindWord(kind);
  M3uList list;
  std::string why;
  if (!ReadM3uList(path, kind, list, why)) {
    Tell(name + " cannot be read: " + why + ".", MB_ICONERROR);
    return;
  }
  if (list.paths.empty()) {
    Tell(name + " names no " + word + " files that are on this computer.", MB_ICONWARNING);
    return;
  }
  // An empty string means no obstacle. Asking before the write lets the message give the reason; a
  // failure of the write itself can only name the file.
  if (const std::string problem = ListFileWriteProblem(kind); !problem.empty()) {
    Tell(name + " cannot be made the current playlist: " + problem + ".", MB_ICONERROR);
    return;
  }
  std::size_t beyond = 0;
  // Counts usable files only, since skipped entries never reached paths: 53 usable files give
  // beyond = 3, and the first 50 stay in their order.
  if (list.paths.size() > static_cast<std::size_t>(kMaxPlaylistFiles)) {
    beyond = list.paths.size() - kMaxPlaylistFiles;
    list.paths.resize(kMaxPlaylistFiles);
  }
  if (!WriteCurrentList(kind, list.paths)) {
    Tell(name + " cannot be made the current playlist: " + ListFilePath(kind) + " could not be written.", MB_ICONERROR);
    return;
  }
  const bool loaded = HandCurrentListToDeck(target);
  std::string left;
  if (list.skipped == 1) {
    left = "1 entry of " + name + " is not a " + word + " file on this computer and was left out.";
  } else if (list.skipped > 1) {
    left = std::to_string(list.skipped) + " entries of " + name + " are not " + word +
           " files on this computer and were left out.";
  }
  // The joining blank goes in only when a sentence about skipped entries stands before this one.
  if (beyond > 0) {
    left += std::string(left.empty() ? "" : " ") + "A playlist holds at most 50 files: " +
            (beyond == 1 ? "the last file of " + name + " was left out."
                         : "the last " + std::to_string(beyond) + " files of " + name + " were left out.");
  }
  if (loaded && !left.empty()) {
    Tell(left, MB_ICONINFORMATION);
  }
}
