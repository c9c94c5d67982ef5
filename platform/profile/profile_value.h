// SPDX-License-Identifier: GPL-3.0-or-later
// The value forms of profile reads: text copied into a caller's buffer, name
// lists, and integers.
//
// Thread: any; the buffers are the caller's.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Copies text (up to its first NUL) into buffer, cut to size - 1 and
// NUL-ended; returns the characters copied. Nothing happens, and the result
// is 0, when buffer is null or size is 0.
unsigned CopyProfileText(std::string_view text, char* buffer, unsigned size);

// Copies names as a list: each NUL-ended, then one more NUL. A list that does
// not fit is cut and ended by two NULs and the result is size - 2; otherwise
// the result is the length without the last NUL.
unsigned CopyProfileNameList(const std::vector<std::string>& names, char* buffer, unsigned size);

// Leading blanks, an optional '-', decimal digits or "0x"/"0X" and hexadecimal
// digits, up to the first other character; modulo 2^32. No digits read 0.
unsigned ParseProfileInt(std::string_view text);
