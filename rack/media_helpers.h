// SPDX-License-Identifier: GPL-3.0-or-later
// The small routines every player uses around media commands.
#pragma once

#include <cstddef>

// Shows a media control error in the warning box, owned by the main window.
void MciErrorBox(unsigned error);

// Index of the first character after the last '/' (or '\' of names stored
// elsewhere); 0 when there is none.
std::size_t FileNameStart(const char* path);
// Index of the first character after the first '.' at or after start; the
// path's length when there is none; start itself when start is at the end.
std::size_t ExtensionStart(const char* path, std::size_t start);
