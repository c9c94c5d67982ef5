// SPDX-License-Identifier: GPL-3.0-or-later
// What the file dialog files share: the filter list and the error of the last call.
//
// Thread: UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/window/file_dialog.h"

namespace file_dialog_internal {

struct FilterEntry {
  std::string description;
  std::vector<std::string> patterns;  // "*.mid", "*.rmi"
};

// The pairs of an OpenFileName filter, up to the empty string that ends it.
std::vector<FilterEntry> ParseFilter(const char* filter);
// Whether a file name matches one of the patterns ('*' and '?'), letter case aside.
bool MatchesPatterns(const std::string& name, const std::vector<std::string>& patterns);

void SetLastError(unsigned error);

// The file dialog made from the program's template (OFN_ENABLETEMPLATE).
bool RunTemplatedFileDialog(bool save, OpenFileName* ofn);

}  // namespace file_dialog_internal
