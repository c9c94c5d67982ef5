// SPDX-License-Identifier: GPL-3.0-or-later
// Parses a media control command string into an MciCommand.
//
// The shape is: verb, device name (or alias, or for "open" the element or
// device type), then keywords in any order. Words follow the quoting rule of
// mci_tokenizer.h. Keywords and verbs ignore letter case and match only
// unquoted words; a keyword of several words ("time format", "number of
// tracks") matches when all its words follow in order, the longest keyword
// winning. Values are checked for their form here; whether a device supports a
// keyword or item, and whether a value is in range, is the device's business.
//
// Thread: any; pure function.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/mci/mci_command.h"

// No real command comes near this: the longest holds two quoted paths of
// PATH_MAX bytes, every quote doubled. A longer text is refused before it is
// split into words, so a stray megabyte line costs nothing.
inline constexpr std::size_t kMciMaxCommandBytes = 32768;

// 0 and the command, or an MCIERR_* code saying what is wrong with the string
// (MCIERR_COMMAND_TOO_LONG beyond kMciMaxCommandBytes).
unsigned ParseMciCommand(std::string_view text, MciCommand& command);
