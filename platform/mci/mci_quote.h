// SPDX-License-Identifier: GPL-3.0-or-later
// Quoting of names placed in media control command strings.
//
// Every file name or other user text that goes into a command string must go
// through MciQuote, so that blanks, quotes or words such as "notify" in a name
// can never change what the command does.
//
// Thread: any; pure function.
#pragma once

#include <string>
#include <string_view>

// The word in double quotes, each quote inside doubled: a "b" -> "a ""b""".
std::string MciQuote(std::string_view word);
