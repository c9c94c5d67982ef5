// SPDX-License-Identifier: GPL-3.0-or-later
// Small text routines of the media control layer: ASCII letter case, decimal
// numbers, and cutting a reply to fit its buffer.
//
// Thread: any; pure functions.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Compares ignoring the case of ASCII letters; other bytes must be equal.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

std::string LowerAscii(std::string_view text);

// Decimal digits only (no sign, no blanks); false when empty, not digits, or above max.
bool ParseDecimal(std::string_view text, std::uint64_t max, std::uint64_t& value);

// Copies text into buffer (length bytes with its NUL), cut at a UTF-8 character
// boundary when it does not fit. Nothing is written when buffer is null or length 0.
void CopyReply(std::string_view text, char* buffer, unsigned length);
