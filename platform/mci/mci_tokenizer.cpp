// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_tokenizer.h"

#include "platform/mci/mci_errors.h"

namespace {

// Splits a command in one pass, where a word's first character decides whether a closing quote or
// a blank ends it. Words found before an error stay in tokens, so only the return value tells
// success.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

}  // namespace

unsigned TokenizeMciCommand(std::string_view command, std::vector<MciToken>& tokens) {
  tokens.clear();
  std::size_t i = 0;
  const std::size_t n = command.size();
  while (i < n) {
    if (IsBlank(command[i])) {
      ++i;
      continue;
    }
    MciToken token;
    if (command[i] == '"') {
      token.quoted = true;
      ++i;
      bool closed = false;
      while (i < n) {
        if (command[i] == '"') {
          // Looks one character ahead to tell a doubled quote from the closing one: "a""b" gives
          // a"b.
          if (i + 1 < n && command[i + 1] == '"') {
            token.text.push_back('"');
            i += 2;
            continue;
          }
          ++i;
          closed = true;
          break;
        }
        token.text.push_back(command[i]);
        ++i;
      }
      if (!closed) return MCIERR_NO_CLOSING_QUOTE;
      if (i < n && !IsBlank(command[i])) return MCIERR_MISPLACED_QUOTE;
    } else {
      while (i < n && !IsBlank(command[i])) {
        if (command[i] == '"') return MCIERR_MISPLACED_QUOTE;
        token.text.push_back(command[i]);
        ++i;
      }
    }
    // Reached for "" too, so an empty quoted word still counts as a word.
    tokens.push_back(std::move(token));
  }
  return 0;
}
