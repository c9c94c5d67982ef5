// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlist_name_dialog.h"

#include <string>

#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "playlist/editor_controls.h"
#include "playlist/playlist_names.h"
#include "rack/dialog_centre.h"

namespace {

// As long as a file name may be here; typing stops there, nothing is cut.
constexpr int kLongestName = 255;

// Lets the user edit a playlist name in a modal dialog, working on a copy. AskPlaylistName passes
// the address of its local string as the init parameter, the procedure keeps it as the window's
// user data, and OK stores the checked text there before ending with 1. Cancel and the close box
// end with 0, and the caller's string then stays unchanged.
std::intptr_t NameProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* name = reinterpret_cast<std::string*>(lParam);
      SetWindowUserData(dialog, name);
      CentreDialogOnScreen(dialog);
      SendDlgItemMessage(dialog, kNameEdit, EM_LIMITTEXT, kLongestName, 0);
      SetDlgItemText(dialog, kNameEdit, name->c_str());
      // Selects the whole text, so that typing replaces the suggested name.
      SendDlgItemMessage(dialog, kNameEdit, EM_SETSEL, 0, -1);
      SetFocus(GetDlgItem(dialog, kNameEdit));
      // 0 tells the dialog manager that the focus has been set here; a nonzero result would let it
      // choose the control itself.
      return 0;
    }
    case WM_COMMAND:
      if (LowWord(wParam) == IDOK) {
        const std::string entered = DlgItemText(dialog, kNameEdit);
        if (const PlaylistNameProblem problem = CheckPlaylistName(entered); problem != PlaylistNameProblem::None) {
          MessageBox(dialog, PlaylistNameProblemText(problem, entered).c_str(), "Playlist Name",
                     MB_OK | MB_ICONEXCLAMATION);
          SetFocus(GetDlgItem(dialog, kNameEdit));
          // The message is handled but EndDialog is not called, so the dialog stays with the
          // refused text still in the field.
          return 1;
        }
        *static_cast<std::string*>(GetWindowUserData(dialog)) = entered;
        EndDialog(dialog, 1);
        return 1;
      }
      if (LowWord(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

bool AskPlaylistName(WindowHandle owner, std::string& name) {
  std::string entered = name;
  // The pointer to the local string is good for the dialog's whole life, because the call returns
  // only after the dialog has ended. Any result but 1 counts as no name.
  if (DialogBoxParam(kPlaylistNameDialog, owner, NameProcedure, reinterpret_cast<LParam>(&entered)) != 1) {
    return false;
  }
  name = entered;
  return true;
}
