// SPDX-License-Identifier: GPL-3.0-or-later
// Modal dialogs built from dialog templates (resource_types.h).
//
// DialogBoxParam makes a top-level dialog window of fixed size whose controls
// are placed in dialog units of the template's font, sends WM_INITDIALOG, shows
// the dialog over its owner and runs a nested message loop until the dialog
// procedure calls EndDialog; then it destroys the dialog and returns the
// result. While the loop runs every queued message of the program is
// dispatched (timers and notices of the main window go on), and the owner
// refuses input.
//
// The dialog procedure receives WM_INITDIALOG (wParam: the control that will
// take the focus, lParam: the initParam; non-zero result: that control takes
// the focus), WM_COMMAND from its controls (see controls.h), WM_CLOSE from the
// close box (the default treatment does nothing; the procedure ends the
// dialog itself), and every other message sent or posted to the dialog. It
// returns non-zero for a message it handled.
//
// Keys: Enter sends the focused push button's command, or the default
// button's (IDOK when there is none); Escape sends IDCANCEL; Tab and Shift+Tab
// move among the tab stops (DS_TABSTOP) in template order, arrows move within
// a group of radio buttons.
//
// With a UiDriver installed (ui_driver.h) the driver's OnDialogShown is
// called once the dialog is up; it answers the dialog as a user would.
//
// Thread: UI thread only.
// Ownership: the dialog window and its controls belong to the platform; their
// handles are valid from WM_INITDIALOG until the dialog is destroyed (when
// DialogBoxParam returns). Templates are the caller's static data.
#pragma once

#include <cstdint>
#include <string>

#include "platform/window/controls.h"
#include "platform/window/resource_types.h"
#include "platform/window/window.h"

using DialogProcedure = std::intptr_t (*)(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);

// The dialog's result as given to EndDialog; -1 when the dialog could not be
// made (no such template, no procedure, or an owner that is not a window).
// A WM_QUIT arriving while the dialog runs ends the dialog with 0 and is
// posted again for the outer loop. While the session ends (close_signals.h)
// no dialog opens: -1 at once.
std::intptr_t DialogBoxParam(unsigned templateId, WindowHandle owner, DialogProcedure procedure, LParam initParam);
std::intptr_t DialogBoxParam(const DialogTemplate* dialogTemplate, WindowHandle owner, DialogProcedure procedure,
                             LParam initParam);

// Ends the dialog's loop with the result; the dialog is destroyed when its
// DialogBoxParam returns. False for a window that is not a running dialog.
bool EndDialog(WindowHandle dialog, std::intptr_t result);

// The template's resource identifier of a dialog window; 0 for another window.
unsigned GetDialogTemplateId(WindowHandle dialog);

// ---- items ----------------------------------------------------------------------------
//
// GetDlgItem (window.h) finds a control by its identifier; for several
// controls sharing kNoControlId it returns the first.

bool SetDlgItemText(WindowHandle dialog, unsigned controlId, const char* text);
// Copies the control's UTF-8 text cut to size - 1 bytes; returns the bytes copied.
int GetDlgItemText(WindowHandle dialog, unsigned controlId, char* buffer, int size);
// The control's whole text, however long; empty when the dialog has no such control.
std::string DlgItemText(WindowHandle dialog, unsigned controlId);
// The whole text of a row of a list box, however long; empty for a row the
// list does not have, or a list the dialog does not have.
std::string ListBoxRowText(WindowHandle dialog, unsigned listId, int row);
bool SetDlgItemInt(WindowHandle dialog, unsigned controlId, int value, bool isSigned);
// The control's text as a decimal number (blanks around it allowed, a minus
// sign when isSigned); 0 with *translated false when it is not one or does not
// fit. translated may be null.
int GetDlgItemInt(WindowHandle dialog, unsigned controlId, bool* translated, bool isSigned);

// Checks the button check and clears every other button whose identifier lies
// in first..last.
bool CheckRadioButton(WindowHandle dialog, unsigned firstId, unsigned lastId, unsigned checkId);
bool CheckDlgButton(WindowHandle dialog, unsigned controlId, unsigned check);  // BST_*
unsigned IsDlgButtonChecked(WindowHandle dialog, unsigned controlId);          // BST_*

// SendMessage to the control; 0 when the dialog has no such control.
LResult SendDlgItemMessage(WindowHandle dialog, unsigned controlId, unsigned message, WParam wParam, LParam lParam);

// ---- dialog units ---------------------------------------------------------------------

// The pixel size of the dialog units of a font: x px = du * averageWidth / 4,
// y px = du * height / 8. averageWidth is the mean advance of A-Z and a-z,
// rounded; height the font's ascent plus descent. The face resolves to an
// installed, metric-compatible family ("MS Sans Serif" and "Helv" to
// Liberation Sans); points are at 96 pixels per inch.
struct DialogBaseUnits {
  int averageWidth = 0;
  int height = 0;
};
DialogBaseUnits GetDialogBaseUnits(const char* fontName, int fontPoints);
// Converts a rectangle in the dialog's units to pixels.
bool MapDialogRect(WindowHandle dialog, Rect* rect);
