// What the three editor dialogs have in common: their
// messages, and reading their controls' texts whole.
//
// Thread: UI thread.
#pragma once

#include <string>

#include "platform/core/types.h"

// "Allocate memory failed. Can't save the title information.", over owner.
void TellAllocationFailed(WindowHandle owner);
// The file could not take what was saved; what names it ("The titles").
void TellNotSaved(WindowHandle owner, const char* what);
// A text that holds a line break cannot be stored.
void TellOneLineOnly(WindowHandle owner, const char* what);

// The whole text of a list row, or of a dialog item.
std::string ListRowText(WindowHandle dialog, unsigned list, int index);
std::string ItemText(WindowHandle dialog, unsigned item);
// Sets an edit field to text, letting it hold text whole however long it is.
void SetFieldText(WindowHandle dialog, unsigned field, const std::string& text);

// True while the drive holds the disc the editors were opened for.
bool EditedDiscInDrive();
