// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's hook procedure: opening, the command table, Play, OK and
// Cancel. The platform's Open dialog runs the folder list, the file list, the
// file types and the drives; every command of the editor's own is taken here
// so the platform never ends the dialog with a chosen file: OK and Cancel
// close it by posting IDABORT.
#include <new>
#include <string>

#include "platform/profile/profile.h"
#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/message_box.h"
#include "playlist/current_list.h"
#include "playlist/deck_handover.h"
#include "playlist/editor_controls.h"
#include "playlist/editor_playlists.h"
#include "playlist/editor_scratch.h"
#include "playlist/editor_selected.h"
#include "playlist/list_sections.h"
#include "playlist/playlist_decks.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "rack/dialog_centre.h"
#include "rack/rack_state.h"

namespace {

PlaylistKind Kind() { return PlaylistTargetKind(Playlist.PlaylistTarget); }

void CloseEditor(WindowHandle dialog) {
  Playlist.selected.clear();
  Playlist.selected.shrink_to_fit();
  DeleteProfileFile(ScratchFilePath(Kind()).c_str());
  PostMessage(dialog, WM_COMMAND, IDABORT, 0);
}

void Open(WindowHandle dialog) {
  try {
    Playlist.selected.reserve(kMaxPlaylistFiles);
  } catch (const std::bad_alloc&) {
    MessageBox(dialog, "Can not allocate Local memory.", "Memory Error", MB_ICONERROR);
    PostMessage(dialog, WM_COMMAND, IDABORT, 0);
    return;
  }
  CentreDialogOnScreen(dialog);
  // A list file that cannot be read would be rewritten at OK without what it holds.
  if (const std::string problem = ListFileReadProblem(Kind()); !problem.empty()) {
    const std::string text = problem + ". The playlists are left as they are.";
    MessageBox(dialog, text.c_str(), "Playlist", MB_ICONERROR);
    PostMessage(dialog, WM_COMMAND, IDABORT, 0);
    return;
  }
  if (const std::string problem = ListFileWriteProblem(Kind()); !problem.empty()) {
    const std::string text = problem + ": the playlists can be looked at and tried, but not changed.";
    MessageBox(dialog, text.c_str(), "Playlist", MB_ICONWARNING);
  }
  const std::vector<std::string> names = CopyListFileToScratch(Kind());
  Playlist.playlistCounter = static_cast<int>(names.size());
  FillPlaylistBox(dialog, names);
  ShowSelected(dialog, ReadListSection(ListFilePath(Kind()), kCurrentListSection));
}

void Ok(WindowHandle dialog) {
  // Asked first, so that the write is not even tried: a failed write would
  // be told a second time by the settings' own warning.
  std::string why = ListFileWriteProblem(Kind());
  const bool saved = why.empty() && RewriteListFile(Kind(), Playlist.selected, PlaylistBoxNames(dialog),
                                                    SelectedPlaylistName(dialog), why);
  if (!saved) {
    const std::string text = "The playlists could not be saved: " + why + ".";
    MessageBox(dialog, text.c_str(), "Playlist", MB_ICONERROR);
    return;
  }
  CloseTargetDeckFile(Playlist.PlaylistTarget);
  if (ReadCurrentListTotal(Kind()) > 0) {
    if (!HandCurrentListToDeck(Playlist.PlaylistTarget)) {
      return;  // the device's reason is shown; the editor stays open
    }
    CloseOtherWaveDeck(Playlist.PlaylistTarget);
  }
  CloseEditor(dialog);
}

void Cancel(WindowHandle dialog) {
  SetPlaysFromPlaylist(Playlist.PlaylistTarget, false);
  CloseEditor(dialog);
}

// Play tries the file at the file list's caret on the deck; pressed again it stops.
void Play(WindowHandle dialog) {
  if (SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCOUNT, 0, 0) <= 0) {
    return;
  }
  const unsigned target = Playlist.PlaylistTarget;
  CloseTargetDeckFile(target);
  char text[16];
  GetDlgItemText(dialog, kPlayButton, text, sizeof text);
  if (std::string(text) != kPlayText) {
    SetDlgItemText(dialog, kPlayButton, kPlayText);
    return;
  }
  SetDlgItemText(dialog, kPlayButton, kStopText);
  const int caret = static_cast<int>(SendDlgItemMessage(dialog, kFileDialogFileList, LB_GETCARETINDEX, 0, 0));
  const bool fromPlaylist = PlaysFromPlaylist(target);
  if (!PlaylistDecks.load(target, FileListPath(dialog, caret))) {
    SetPlaysFromPlaylist(target, fromPlaylist);
    SetDlgItemText(dialog, kPlayButton, kPlayText);
    return;
  }
  if (target == kTape2Playlist) {
    // A cued recording would make the transport act on tape1.
    PlaylistDecks.endRecordStandby();
  }
  // The tried file plays itself, not the list's item, and its end does not
  // move the list on.
  EndListRun(target);
  SetPlaysFromPlaylist(target, false);
  PlaylistDecks.play(target);
  SetPlaysFromPlaylist(target, fromPlaylist);
}

struct EditorCommand {
  unsigned control;
  unsigned notice;
  void (*run)(WindowHandle dialog);
};

const EditorCommand kEditorCommands[] = {
    {kEditorOk, BN_CLICKED, Ok},
    {kEditorCancel, BN_CLICKED, Cancel},
    {kAddButton, BN_CLICKED, AddFileAtCaret},
    {kAddAllButton, BN_CLICKED, AddAllFiles},
    {kRemoveButton, BN_CLICKED, RemoveSelectedAtCaret},
    {kClearAllButton, BN_CLICKED, ClearSelected},
    {kPlayButton, BN_CLICKED, Play},
    {kPlaylistBox, CBN_SELCHANGE, ChooseStoredPlaylist},
    {kDeleteButton, BN_CLICKED, DeleteStoredPlaylist},
    {kSaveAsButton, BN_CLICKED, SavePlaylistAs},
    {kSelectedList, LBN_DBLCLK, RemoveSelectedAtCaret},
    {kFileDialogFileList, LBN_DBLCLK, AddFileAtCaret},
};

}  // namespace

std::intptr_t FileOpenHook(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  Playlist.PlaylistDialog = dialog;
  switch (message) {
    case WM_INITDIALOG:
      Open(dialog);
      return 1;
    case WM_CLOSE:
      // The close box is Cancel, so the deck and the scratch file end the same way.
      Cancel(dialog);
      return 1;
    case WM_COMMAND:
      for (const EditorCommand& command : kEditorCommands) {
        if (command.control == LowWord(wParam) && command.notice == HighWord(wParam)) {
          command.run(dialog);
          return 1;
        }
      }
      // The editor's own controls take nothing else; the rest is the platform's.
      for (const EditorCommand& command : kEditorCommands) {
        if (command.control == LowWord(wParam) && command.control != kFileDialogFileList) {
          return 1;
        }
      }
      return 0;
    default:
      return 0;
  }
}
