// SPDX-License-Identifier: GPL-3.0-or-later
// The track description dialog: one track's description, taken over into
// the work buffer as the track's row when the dialog is left with OK.
#include <cstdio>
#include <cstring>
#include <string>

#include "cd/title_editor_support.h"
#include "cd/title_editors.h"
#include "cd/title_value.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "rack/dialog_centre.h"

namespace {

TitleEditorState& E = TitleEditors;

void Open(WindowHandle dialog) {
  CentreDialogOnScreen(dialog);
  // An empty row stands in while the buffer has no memory, so RowDescription gets no null pointer.
  SetFieldText(dialog, kDescriptionField, std::string(RowDescription(E.buffer.text != nullptr ? E.buffer.text : "")));
  const RowLength length = EditorTrackLength(E.editedTrack);
  char label[48];
  // Track 3 with a length of 4 minutes 5 seconds reads "Track : 03  [04:05]".
  std::snprintf(label, sizeof label, "Track : %02d  [%02d:%02d]", E.editedTrack, length.minutes, length.seconds);
  SetDlgItemText(dialog, kTrackLabel, label);
  SetFocus(GetDlgItem(dialog, kDescriptionField));
  E.trackSaved = 0;
}

void Ok(WindowHandle dialog) {
  const std::string description = DlgItemText(dialog, kDescriptionField);
  // Refused before anything is changed, and the dialog stays open because EndDialog is not
  // reached.
  if (HoldsLineBreak(description)) {
    TellOneLineOnly(dialog, "The description");
    return;
  }
  // The head is built anew from the track's number and length, since FitWorkBuffer drops the old
  // text when it grows.
  const std::string head = RowHead(E.editedTrack, EditorTrackLength(E.editedTrack));
  // The extra one is for the NUL: a head of 10 characters and a description of 5 need 16.
  const int needed = static_cast<int>(head.size() + description.size()) + 1;
  // Once allocFailed is set, a later OK neither asks for memory nor touches the row, so the
  // failure is told just once.
  if (E.allocFailed == 0 && needed > E.buffer.size && !FitWorkBuffer(E.buffer, needed)) {
    TellAllocationFailed(dialog);
    E.allocFailed = 1;
  }
  // After a failed request the row stays as it was.
  if (E.allocFailed == 0) {
    std::memcpy(E.buffer.text, head.data(), head.size());
    std::memcpy(E.buffer.text + head.size(), description.c_str(), description.size() + 1);
  }
  E.trackSaved = 1;
  EndDialog(dialog, IDOK);
}

}  // namespace

std::intptr_t TrackDescriptionProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  static const TextEditorDialog kTrackDescription = {Open, Ok, nullptr};
  return RunTextEditorDialog(kTrackDescription, dialog, message, wParam);
}
