// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/editor_selected.h"

#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/message_box.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_editor.h"
#include "rack/media_helpers.h"

namespace {

int RowCount(WindowHandle dialog, unsigned list) {
  return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCOUNT, 0, 0));
}

int Caret(WindowHandle dialog, unsigned list) {
  return static_cast<int>(SendDlgItemMessage(dialog, list, LB_GETCARETINDEX, 0, 0));
}

bool SelectedIsFull() { return Playlist.selected.size() >= static_cast<std::size_t>(kMaxPlaylistFiles); }

void TellSelectedIsFull(WindowHandle dialog) {
  MessageBox(dialog, "Playlist can not hold more than 50 files!", "Error", MB_ICONERROR);
}

void AppendSelected(WindowHandle dialog, const std::string& path) {
  Playlist.selected.push_back(path);
  SendDlgItemMessage(dialog, kSelectedList, LB_INSERTSTRING, static_cast<WParam>(-1),
                     reinterpret_cast<LParam>(path.c_str() + FileNameStart(path.c_str())));
}

}  // namespace

std::string ShownFolder(WindowHandle dialog) { return DlgItemText(dialog, kFileDialogFolderText); }

std::string FileListPath(WindowHandle dialog, int row) {
  std::string path = ShownFolder(dialog);
  // The root folder already ends in a slash: "/" and "a.mid" give "/a.mid", not "//a.mid".
  if (path.empty() || path.back() != '/') {
    path += '/';
  }
  return path + ListBoxRowText(dialog, kFileDialogFileList, row);
}

void ShowSelected(WindowHandle dialog, const std::vector<std::string>& paths) {
  // The clear comes before the copy, so paths must not be Playlist.selected itself. Paths beyond
  // the limit are dropped without a message.
  ClearSelected(dialog);
  for (const std::string& path : paths) {
    if (SelectedIsFull()) {
      break;
    }
    AppendSelected(dialog, path);
  }
}

void ClearSelected(WindowHandle dialog) {
  Playlist.selected.clear();
  SendDlgItemMessage(dialog, kSelectedList, LB_RESETCONTENT, 0, 0);
}

void AddFileAtCaret(WindowHandle dialog) {
  if (SelectedIsFull()) {
    TellSelectedIsFull(dialog);
    return;
  }
  if (RowCount(dialog, kFileDialogFileList) > 0) {
    AppendSelected(dialog, FileListPath(dialog, Caret(dialog, kFileDialogFileList)));
  }
}

void AddAllFiles(WindowHandle dialog) {
  const int count = RowCount(dialog, kFileDialogFileList);
  for (int row = 0; row < count; ++row) {
    // Tested for each row: with 48 paths stored and 5 rows shown, rows 0 and 1 go in and row 2
    // brings the message.
    if (SelectedIsFull()) {
      TellSelectedIsFull(dialog);
      return;
    }
    AppendSelected(dialog, FileListPath(dialog, row));
  }
}

void RemoveSelectedAtCaret(WindowHandle dialog) {
  const int count = RowCount(dialog, kSelectedList);
  const int row = Caret(dialog, kSelectedList);
  // The caret is checked against both the box and the store before either is changed, as the same
  // index is used to erase from each.
  if (count <= 0 || row < 0 || row >= count || static_cast<std::size_t>(row) >= Playlist.selected.size()) {
    return;
  }
  SendDlgItemMessage(dialog, kSelectedList, LB_DELETESTRING, static_cast<WParam>(row), 0);
  Playlist.selected.erase(Playlist.selected.begin() + row);
}
