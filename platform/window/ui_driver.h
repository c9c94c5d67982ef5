// SPDX-License-Identifier: GPL-3.0-or-later
// The one seam through which a test answers every modal window of the
// program, so that a test never waits for a person.
//
// With a driver installed, MessageBox, TrackPopupMenu and the file dialogs
// call the driver instead of showing anything, and every template dialog
// calls OnDialogShown once it is up (after WM_INITDIALOG); the dialog's loop
// then runs the messages the driver posted (clicks, texts) until the dialog
// procedure calls EndDialog. A dialog still open after DialogTimeoutMs is
// ended with IDCANCEL after OnDialogTimeout, so a driver that forgot a dialog
// makes a test fail, not hang.
//
// The helpers below act on a dialog's controls as a user's mouse and keys do:
// the control changes as a click would change it and posts its notice.
//
// Thread: UI thread only.
// Ownership: the driver stays the caller's; it must outlive its installation.
#pragma once

#include "platform/window/file_dialog.h"
#include "platform/window/menu.h"
#include "platform/window/window.h"

class UiDriver {
 public:
  virtual ~UiDriver() = default;

  // The button the user pressed (IDOK, IDCANCEL, IDYES, IDNO...). caption is
  // the one shown: "Error" for a null caption.
  virtual int OnMessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags) = 0;
  // The command the user chose, or 0 for none. The popup can be read with the
  // menu.h calls (GetMenuItemCount, GetMenuItemID, GetMenuState, GetMenuString).
  // A command that is not an enabled item of the popup counts as none.
  virtual unsigned OnPopupMenu(MenuHandle popup, int x, int y, WindowHandle owner) = 0;
  // True with the choice stored through StoreFileDialogResult, or false for Cancel.
  virtual bool OnFileDialog(bool save, OpenFileName* ofn) = 0;
  // The dialog is up: answer it (SetDlgItemText, ClickDlgButton..., EndDialog).
  virtual void OnDialogShown(WindowHandle dialog) = 0;

  // How long a dialog may stay open under the driver; 0 for no limit.
  virtual int DialogTimeoutMs() const { return 10000; }
  // The dialog is about to be ended with IDCANCEL for want of an answer.
  virtual void OnDialogTimeout(WindowHandle dialog) { (void)dialog; }
};

// Installs the driver (nullptr removes it); returns the previous one.
UiDriver* SetUiDriver(UiDriver* driver);
UiDriver* GetUiDriver();

// ---- a user's actions on a dialog's controls ---------------------------------------------
//
// Each returns false when the dialog has no such control or the control does
// not take input (disabled or hidden), as a user could not act on it then.

// A click: the control takes the focus; auto radio buttons and auto check
// boxes change; BN_CLICKED is posted.
bool ClickDlgButton(WindowHandle dialog, unsigned controlId);
// A click on a row of a list box: the caret goes there; single and extended
// selection select only it, multiple selection toggles it; LBN_SELCHANGE is
// posted (LBS_NOTIFY).
bool ClickDlgListItem(WindowHandle dialog, unsigned controlId, int index);
// A double click: the click above, then LBN_DBLCLK (LBS_NOTIFY).
bool DoubleClickDlgListItem(WindowHandle dialog, unsigned controlId, int index);
// A choice in a combo box's list: the row is selected and CBN_SELCHANGE posted.
bool ChooseDlgComboItem(WindowHandle dialog, unsigned controlId, int index);
// Typing into an edit field, or the edit field of a combo box with one
// (CBS_DROPDOWN): it takes the focus and holds the text (EN_CHANGE).
bool TypeDlgItemText(WindowHandle dialog, unsigned controlId, const char* text);
// A key pressed on the dialog (to its focused control): VK_RETURN, VK_ESCAPE,
// VK_TAB (with shift for Shift+Tab), VK_SPACE and the arrows.
bool PressDlgKey(WindowHandle dialog, unsigned virtualKey, bool shift = false);
// The close box of the caption: WM_CLOSE is posted to the dialog.
bool CloseDlg(WindowHandle dialog);
