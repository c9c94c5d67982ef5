// SPDX-License-Identifier: GPL-3.0-or-later
// The title editor: the disc's title and one row per track; a double click
// on a row describes that track; OK saves the titles in the disc title file.
#include <algorithm>
#include <cstring>

#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/disc_texts.h"
#include "cd/disc_title_file.h"
#include "cd/title_editor_support.h"
#include "cd/title_editors.h"
#include "cd/title_value.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "rack/dialog_centre.h"

namespace {

TitleEditorState& E = TitleEditors;

enum class SaveResult { Saved, Stopped, NotWritten };

// Makes room in the work buffer; when the memory is not there the user is told
// and no later description edit is taken over.
bool Fit(WindowHandle dialog, int size) {
  if (FitWorkBuffer(E.buffer, size)) return true;
  TellAllocationFailed(dialog);
  E.allocFailed = 1;
  return false;
}

// TRACKS, TITLE, TRACK01... and LENGTH, in that order, from the title field
// and the track list, gathered into one replacement of the file. A save that
// runs out of memory stores what it gathered until then; one the file
// refuses stores nothing.
SaveResult GatherDiscTitles(WindowHandle dialog, ProfileBatch& file) {
  const int titleLength = static_cast<int>(SendDlgItemMessage(dialog, kTitleField, EM_LINELENGTH, 0, 0));
  WriteTitleTrackCount(file, E.discId, E.trackCount);
  if (!Fit(dialog, titleLength + 1)) return SaveResult::Stopped;
  GetDlgItemText(dialog, kTitleField, E.buffer.text, E.buffer.size);
  WriteDiscTitle(file, E.discId, E.buffer.text);
  int longest = titleLength;
  for (int track = 1; track <= E.trackCount; ++track) {
    const int length =
        static_cast<int>(SendDlgItemMessage(dialog, kTrackList, LB_GETTEXTLEN, static_cast<WParam>(track - 1), 0));
    if (!Fit(dialog, length + 1)) return SaveResult::Stopped;
    TextBuffer row{E.buffer.text, E.buffer.size};
    SendDlgItemMessage(dialog, kTrackList, LB_GETTEXT, static_cast<WParam>(track - 1), reinterpret_cast<LParam>(&row));
    const std::string_view description = RowDescription(E.buffer.text);
    longest = std::max(longest, static_cast<int>(description.size()));
    WriteTrackText(file, E.discId, track, description);
  }
  WriteLongestTextLength(file, E.discId, longest);
  // Rows read from now on show their whole descriptions.
  Fit(dialog, longest + kRowHeadLength + 1);
  return SaveResult::Saved;
}

SaveResult SaveDiscTitles(WindowHandle dialog, bool& tracksWritten) {
  ProfileBatch file = DiscTitleBatch();
  const SaveResult gathered = GatherDiscTitles(dialog, file);
  tracksWritten = file.Commit();
  return tracksWritten ? gathered : SaveResult::NotWritten;
}

void Open(WindowHandle dialog) {
  CentreDialogOnScreen(dialog);
  const std::string title = ShownDiscTitle(E.discId, E.known == 1);
  SetFieldText(dialog, kTitleField, title);
  for (int track = 1; track <= E.trackCount; ++track) {
    const std::string row = MakeRow(track, ShownTrackText(E.discId, E.known == 1, track));
    SendDlgItemMessage(dialog, kTrackList, LB_ADDSTRING, 0, reinterpret_cast<LParam>(row.c_str()));
  }
  SetFocus(GetDlgItem(dialog, kTitleField));
  E.titleSaved = 0;
}

void Ok(WindowHandle dialog) {
  if (HoldsLineBreak(DlgItemText(dialog, kTitleField))) {
    TellOneLineOnly(dialog, "The title");
    return;
  }
  bool tracksWritten = false;
  const SaveResult result = SaveDiscTitles(dialog, tracksWritten);
  // With its track count written the disc's section counts, whatever came after.
  if (tracksWritten) {
    E.known = 1;
    if (EditedDiscInDrive()) {
      Cd.discKnown = 1;
      // The display shows the new title (or description) at once, not at the next change.
      DrawTrackGrid();
    }
  }
  if (result == SaveResult::NotWritten) {
    // Nothing typed is lost: the editor stays open for another try or Cancel.
    TellNotSaved(dialog, "The titles");
    return;
  }
  E.titleSaved = 1;
  EndDialog(dialog, IDOK);
}

// The row goes to the track description dialog in the work buffer and comes
// back in it when that dialog was left with OK.
void DescribeTrack(WindowHandle dialog) {
  const int k = static_cast<int>(SendDlgItemMessage(dialog, kTrackList, LB_GETCARETINDEX, 0, 0));
  const std::string row = ListBoxRowText(dialog, kTrackList, k);
  if (row.empty()) return;
  if (!Fit(dialog, static_cast<int>(row.size()) + 1)) return;
  std::memcpy(E.buffer.text, row.c_str(), row.size() + 1);
  E.editedTrack = RowTrack(row);
  DialogBoxParam(kTrackDescriptionDialog, dialog, TrackDescriptionProc, 0);
  if (E.trackSaved != 1) return;
  SendDlgItemMessage(dialog, kTrackList, LB_DELETESTRING, static_cast<WParam>(k), 0);
  SendDlgItemMessage(dialog, kTrackList, LB_INSERTSTRING, static_cast<WParam>(k),
                     reinterpret_cast<LParam>(E.buffer.text));
  SendDlgItemMessage(dialog, kTrackList, LB_SETCURSEL, static_cast<WParam>(k), 0);
}

void Command(WindowHandle dialog, unsigned id, unsigned code) {
  if (id == kTrackList && code == LBN_DBLCLK) DescribeTrack(dialog);
}

}  // namespace

std::intptr_t TitleEditorProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  static const TextEditorDialog kTitleEditor = {Open, Ok, Command};
  return RunTextEditorDialog(kTitleEditor, dialog, message, wParam);
}
