// SPDX-License-Identifier: GPL-3.0-or-later
// A disc title or track description as a value of the disc title file.
//
// Profile reads trim the blanks around a value and drop one pair of matching
// quotes, here as on the platform the file comes from, so a text that starts
// or ends with a blank, or starts and ends with the same quote, is written
// inside double quotes and reads back as it was. Every other text is written
// as it stands: '[', ']', '=' and ';' are plain characters after "KEY=", and a
// file written by the original program reads the same. Line breaks are the
// one thing a value cannot hold.
//
// Thread: any; pure functions.
#pragma once

#include <string>
#include <string_view>

// The value to write for text (which holds no line break).
std::string TitleTextToValue(std::string_view text);

// The text of a value as read: UTF-8 as it is, else read as code page 1252,
// in which the original program wrote its files.
std::string TitleTextFromValue(std::string_view value);

bool HoldsLineBreak(std::string_view text);
