// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's Selected list and its store of full paths, and the files of
// the platform's file list they come from.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/core/types.h"

// The folder the dialog shows and the full path of a row of its file list.
std::string ShownFolder(WindowHandle dialog);
std::string FileListPath(WindowHandle dialog, int row);

// The Selected list and the store made to hold exactly these paths (at most 50).
void ShowSelected(WindowHandle dialog, const std::vector<std::string>& paths);
// Both emptied.
void ClearSelected(WindowHandle dialog);

// The commands on the Selected list (control ids in editor_controls.h).
void AddFileAtCaret(WindowHandle dialog);         // Add, and a double click in the file list
void AddAllFiles(WindowHandle dialog);            // Add all
void RemoveSelectedAtCaret(WindowHandle dialog);  // Remove, and a double click in the Selected list
