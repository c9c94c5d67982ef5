// SPDX-License-Identifier: GPL-3.0-or-later
// What the three editor dialogs have in common: their
// messages, filling an edit field, and the dialog handling of the two that
// edit texts.
//
// Thread: UI thread.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/types.h"

// "Allocate memory failed. Can't save the title information.", over owner.
void TellAllocationFailed(WindowHandle owner);
// The file could not take what was saved; what names it ("The titles").
void TellNotSaved(WindowHandle owner, const char* what);
// A text that holds a line break cannot be stored.
void TellOneLineOnly(WindowHandle owner, const char* what);

// Sets an edit field to text, letting it hold text whole however long it is.
void SetFieldText(WindowHandle dialog, unsigned field, const std::string& text);

// True while the drive holds the disc the editors were opened for.
bool EditedDiscInDrive();

// The title editor and the track description dialog: open fills the dialog
// and sets the focus (so WM_INITDIALOG answers 0), OK goes to ok, Cancel and
// the close box end the dialog with IDCANCEL, and any other command goes to
// other (none when null).
struct TextEditorDialog {
  void (*open)(WindowHandle dialog);
  void (*ok)(WindowHandle dialog);
  void (*other)(WindowHandle dialog, unsigned id, unsigned code);
};
std::intptr_t RunTextEditorDialog(const TextEditorDialog& editor, WindowHandle dialog, unsigned message, WParam wParam);
