// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/title_editor_support.h"

#include <cstring>
#include <string>

#include "cd/cd_player.h"
#include "cd/disc_title_file.h"
#include "cd/title_editors.h"
#include "platform/profile/profile.h"
#include "platform/window/controls.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"

// Holds the one TitleEditorState that the editor dialogs share, with their messages and the
// message handling of the text editors. A dialog procedure hands its TextEditorDialog table to
// RunTextEditorDialog, which picks the function to call, while the text being edited travels
// between dialogs in the shared state.
TitleEditorState TitleEditors;

namespace {

// An edit field takes this much typing unless a longer text is put in it.
constexpr int kTypingLimit = 32767;

std::string TitleFilePath() {
  char directory[4096] = "";
  GetWindowsDirectory(directory, sizeof directory);
  return std::string(directory) + "/" + kDiscTitleFileName;
}

}  // namespace

void TellAllocationFailed(WindowHandle owner) {
  MessageBox(owner, "Allocate memory failed. Can't save the title information.", "Error", MB_OK | MB_ICONWARNING);
}

void TellNotSaved(WindowHandle owner, const char* what) {
  const std::string text = std::string(what) + " could not be saved in " + TitleFilePath() + ".";
  MessageBox(owner, text.c_str(), "Error", MB_OK | MB_ICONWARNING);
}

void TellOneLineOnly(WindowHandle owner, const char* what) {
  const std::string text = std::string(what) + " must be one line of text: please take out its line breaks.";
  MessageBox(owner, text.c_str(), "Message", MB_OK);
}

void SetFieldText(WindowHandle dialog, unsigned field, const std::string& text) {
  const int length = static_cast<int>(text.size());
  // The limit is the larger of the two: a text of 40000 characters raises it to 40000, a short
  // title leaves it at 32767.
  SendDlgItemMessage(dialog, field, EM_LIMITTEXT, static_cast<WParam>(length > kTypingLimit ? length : kTypingLimit),
                     0);
  SetDlgItemText(dialog, field, text.c_str());
  // A text longer than the field shows its start.
  SendDlgItemMessage(dialog, field, EM_SETSEL, 0, 0);
}

bool EditedDiscInDrive() {
  // The count and the identity must both match the values kept in TitleEditors; strcmp compares
  // the characters of the identities, so both must end in NUL.
  return Cd.discReady == 1 && Cd.trackCount == TitleEditors.trackCount &&
         std::strcmp(Cd.discId, TitleEditors.discId) == 0;
}

std::intptr_t RunTextEditorDialog(const TextEditorDialog& editor, WindowHandle dialog, unsigned message,
                                  WParam wParam) {
  switch (message) {
    case WM_INITDIALOG:
      editor.open(dialog);
      return 0;
    case WM_COMMAND:
      if (LowWord(wParam) == IDOK) {
        // The dialog is not ended here: ok calls EndDialog itself, and by returning without it
        // keeps the editor open, as after a refused line break.
        editor.ok(dialog);
      } else if (LowWord(wParam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
      } else if (editor.other != nullptr) {
        // The low word is the control and the high word its notification, so a double click in the
        // track list arrives as kTrackList with LBN_DBLCLK.
        editor.other(dialog, LowWord(wParam), HighWord(wParam));
      }
      return 1;
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}
