// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on a window from a file manager.
//
// A top-level window that accepts files (DragAcceptFiles) takes a drag of
// local files (file:// URLs; other data is refused, so the pointer shows
// that it cannot be dropped) and, when the user lets go, gets WM_DROPFILES:
// wParam is the drop (a DropHandle), lParam 0. No drop is taken while a modal
// dialog, message box or menu is up, as no click is.
//
// Thread: UI thread only.
// Ownership: the drop belongs to whoever receives WM_DROPFILES, who frees it
// with DragFinish once read; a handle is invalid afterwards and every call on
// it is refused.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"
#include "platform/window/window.h"

struct DropObject;
using DropHandle = DropObject*;

// From now on the window takes dropped files (accept) or refuses them.
// False for a window that is not a top-level window of a registered class.
bool DragAcceptFiles(WindowHandle window, bool accept);

// The index that asks for the number of files instead of a name.
constexpr unsigned kDropFileCount = 0xFFFFFFFFu;

// With kDropFileCount: the number of files dropped. Otherwise copies the
// index-th file's full path (UTF-8, as the file system spells it) into
// buffer, cut to size - 1 and NUL-ended, and returns the path's whole length
// without the NUL, so a result >= size means the copy was cut; a null buffer
// only asks the length. 0 for no such file or a drop that is not one.
unsigned DragQueryFile(DropHandle drop, unsigned index, char* buffer, unsigned size);
// Every dropped file's path, whole, in the order they came.
std::vector<std::string> DroppedFiles(DropHandle drop);
// Where the drop landed, in the window's client coordinates; false for a
// drop that is not one.
bool DragQueryPoint(DropHandle drop, Point* point);
// Frees the drop.
void DragFinish(DropHandle drop);

// A drop of these files at that client point, as the window system makes one
// for a user's drop; for the platform and for tests that deliver their own.
DropHandle CreateDrop(const std::vector<std::string>& paths, Point point);
