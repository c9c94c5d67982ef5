// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/title_value.h"

#include "platform/core/legacy_text.h"

namespace {

// The blanks a profile read trims.
bool IsTrimmedBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

bool IsQuote(char c) { return c == '"' || c == '\''; }

}  // namespace

std::string TitleTextToValue(std::string_view text) {
  // front() and back() below need at least one character.
  if (text.empty()) return {};
  const bool blankAtEdge = IsTrimmedBlank(text.front()) || IsTrimmedBlank(text.back());
  // A lone quote is its own first and last character but no pair, so the size is tested too.
  const bool quoted = text.size() >= 2 && IsQuote(text.front()) && text.back() == text.front();
  if (!blankAtEdge && !quoted) return std::string(text);
  // Reading drops only the outer pair, so a title 'Live' with its own quotes keeps them.
  return "\"" + std::string(text) + "\"";
}

std::string TitleTextFromValue(std::string_view value) { return TextAsUtf8(value); }

bool HoldsLineBreak(std::string_view text) { return text.find_first_of("\r\n") != std::string_view::npos; }
