// SPDX-License-Identifier: GPL-3.0-or-later
// Splits a media control command string into words.
//
// Words are separated by blanks (space, tab, carriage return, line feed). A
// word that starts with a double quote runs to the matching closing quote and
// may hold anything, blanks included; inside it a doubled quote ("") stands
// for one quote. Backslashes are ordinary characters everywhere, so paths
// written on other systems need no escaping. A quote inside an unquoted word,
// or text glued to the end of a quoted word, is an error: a name that holds a
// quote must be quoted as a whole. Bytes of 0x80 and above (UTF-8) are
// ordinary characters.
//
// Thread: any; pure function.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct MciToken {
  std::string text;
  // A quoted word is always plain data: never a keyword, a device type or "new".
  bool quoted = false;
};

// 0 and the words in tokens, or MCIERR_NO_CLOSING_QUOTE / MCIERR_MISPLACED_QUOTE.
unsigned TokenizeMciCommand(std::string_view command, std::vector<MciToken>& tokens);
