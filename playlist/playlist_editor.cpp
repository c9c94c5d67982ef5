// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the editor: the Open dialog with the program's template and hook,
// the filter of the target's files; the dialog's own result is not used.
#include "playlist/playlist_editor.h"

#include <string>

#include "platform/window/file_dialog.h"
#include "playlist/current_list.h"
#include "playlist/editor_controls.h"
#include "rack/command_ids.h"
#include "rack/media_open.h"
#include "rack/rack_state.h"

PlaylistEditorState Playlist;

void ResetPlaylistEditor() { Playlist = PlaylistEditorState{}; }

PlaylistKind PlaylistTargetKind(unsigned target) {
  return target == kMidiPlaylist ? PlaylistKind::Midi : PlaylistKind::Wave;
}

LResult ShowPlaylistEditor(WindowHandle window, unsigned, WParam wParam, LParam) {
  const unsigned target = LowWord(wParam);
  if (target != kTape1Playlist && target != kTape2Playlist && target != kMidiPlaylist) {
    return 0;
  }
  Playlist.PlaylistTarget = target;
  Playlist.askNameAgain = false;
  const std::string filter = MediaFileFilter(target == kMidiPlaylist ? kMidiFileFilter : kWaveFileFilter);
  // The dialog opens where the current list's files are, else in the current folder.
  std::string folder;
  std::string first;
  if (ReadCurrentListItem(PlaylistTargetKind(target), 0, first) && ListItemFileExists(first)) {
    folder = first.substr(0, first.rfind('/'));
  }
  std::string file(1, '\0');
  OpenFileName ofn;
  ofn.owner = window != nullptr ? window : Rack.mainWindow;
  ofn.filter = filter.c_str();
  ofn.filterIndex = 1;
  ofn.file = file.data();
  ofn.fileSize = static_cast<unsigned>(file.size());
  ofn.initialDirectory = folder.empty() ? nullptr : folder.c_str();
  ofn.flags = OFN_HIDEREADONLY | OFN_ENABLEHOOK | OFN_ENABLETEMPLATE;
  ofn.templateId = kPlaylistEditorDialog;
  ofn.hook = FileOpenHook;
  GetOpenFileName(&ofn);
  Playlist.PlaylistDialog = nullptr;
  Playlist.selected.clear();
  return 0;
}
