// SPDX-License-Identifier: GPL-3.0-or-later
// The three changes a write makes to a profile file's text: set a key, delete
// a key, delete a section. Each keeps every line it does not mean to change.
//
// The names and the value must already be checked (no line breaks, no name
// that would read back as something else). Each returns true when the text
// changed.
//
// Thread: any; works on the caller's ProfileText.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/profile/profile_text.h"

// Replaces the value of the key's first occurrence in the section's first
// occurrence, keeping the line up to and including the blanks after '=';
// otherwise appends the key after the section's last entry, or appends the
// section at the end of the file.
bool SetProfileValue(ProfileText& text, std::string_view section, std::string_view key, std::string_view value);

// Removes every occurrence of the key from the section's first occurrence, the
// one reads use.
bool DeleteProfileKey(ProfileText& text, std::string_view section, std::string_view key);

// Removes every section of that name with its lines; comments and blank lines
// right before the next section stay, since they usually introduce it.
bool DeleteProfileSection(ProfileText& text, std::string_view section);

// Makes the first section of that name hold exactly these entries, in this
// order: its header stays where it is and everything under it goes, except
// the comments and blank lines right before the next section, which usually
// introduce that one. A section not there yet is appended at the end.
bool ReplaceProfileSection(ProfileText& text, std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& entries);
