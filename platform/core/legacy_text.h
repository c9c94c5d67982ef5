// SPDX-License-Identifier: GPL-3.0-or-later
// Text from files that other systems wrote: kept as it is when it is UTF-8,
// otherwise read as the Windows Western code page (1252), in which the
// program's files were written on the system it was made for and in which
// disc images' sheets are still often written.
//
// Thread: any; pure functions. The caller owns every value.
#pragma once

#include <string>
#include <string_view>

// True when text is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool IsUtf8(std::string_view text);

// text when it is UTF-8; else every byte read as code page 1252 and written
// as UTF-8 (the five bytes that page leaves unassigned stand for themselves,
// as the original system reads them).
std::string TextAsUtf8(std::string_view text);
