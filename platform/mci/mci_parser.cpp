// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_parser.h"

#include <cstddef>
#include <vector>

#include "platform/mci/mci_errors.h"
#include "platform/mci/mci_text.h"
#include "platform/mci/mci_tokenizer.h"

namespace {

using Tokens = std::vector<MciToken>;

// How many tokens from index `at` the phrase covers, or 0 when it does not match.
std::size_t MatchPhrase(const Tokens& tokens, std::size_t at, std::string_view phrase) {
  std::size_t used = 0;
  while (!phrase.empty()) {
    const std::size_t blank = phrase.find(' ');
    const std::string_view word = phrase.substr(0, blank);
    if (at + used >= tokens.size()) return 0;
    const MciToken& token = tokens[at + used];
    // A quoted word ends the match, so user text in quotes cannot act as a keyword. A phrase
    // matched only in part counts as 0.
    if (token.quoted || !EqualsIgnoringCase(token.text, word)) return 0;
    ++used;
    phrase = blank == std::string_view::npos ? std::string_view{} : phrase.substr(blank + 1);
  }
  return used;
}

struct Match {
  std::size_t length = 0;
  const MciKeywordRule* keyword = nullptr;
  const MciItemRule* item = nullptr;
};

Match LongestMatch(const Tokens& tokens, std::size_t at, MciVerb verb) {
  Match best;
  const std::uint32_t bit = MciVerbBit(verb);
  std::size_t count = 0;
  const MciKeywordRule* keywords = MciKeywordRules(count);
  for (std::size_t i = 0; i < count; ++i) {
    if ((keywords[i].verbs & bit) == 0) continue;
    const std::size_t n = MatchPhrase(tokens, at, keywords[i].phrase);
    // Only a strictly longer match replaces the best one, so on a tie the earlier row wins, and a
    // keyword wins over an item.
    if (n > best.length) best = {n, &keywords[i], nullptr};
  }
  const MciItemRule* items = MciItemRules(count);
  for (std::size_t i = 0; i < count; ++i) {
    if ((items[i].verbs & bit) == 0) continue;
    const std::size_t n = MatchPhrase(tokens, at, items[i].phrase);
    if (n > best.length) best = {n, nullptr, &items[i]};
  }
  return best;
}

// Splits at the colons: "1:02:03" gives the fields 1, 2, 3 and number 1. An empty field, as in
// "1::2" or "1:", fails in ParseDecimal, and so does one field more than the array holds.
unsigned ParsePosition(const std::string& text, MciValue& value) {
  value.text = text;
  value.fieldCount = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t colon = text.find(':', start);
    const std::string_view field =
        std::string_view(text).substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::uint64_t v = 0;
    if (value.fieldCount == value.fields.size() || !ParseDecimal(field, 0xFFFFFFFFu, v)) return MCIERR_BAD_NUMBER;
    value.fields[value.fieldCount++] = static_cast<std::uint32_t>(v);
    if (colon == std::string::npos) break;
    start = colon + 1;
  }
  value.number = value.fields[0];
  return 0;
}

unsigned ReadValue(const MciKeywordRule& rule, const MciToken& token, MciValue& value) {
  switch (rule.kind) {
    case MciValueKind::Flag:
      return 0;
    case MciValueKind::Word:
      value.text = token.text;
      return 0;
    case MciValueKind::Number: {
      std::uint64_t v = 0;
      if (!ParseDecimal(token.text, 0xFFFFFFFFu, v)) return MCIERR_BAD_NUMBER;
      value.text = token.text;
      value.number = static_cast<std::uint32_t>(v);
      value.fields[0] = value.number;
      value.fieldCount = 1;
      return 0;
    }
    case MciValueKind::Position:
      return ParsePosition(token.text, value);
  }
  return MCIERR_UNKNOWN_KEYWORD;
}

unsigned CheckConflicts(const MciCommand& command) {
  std::size_t count = 0;
  const MciKeywordConflict* conflicts = MciKeywordConflicts(count);
  for (std::size_t i = 0; i < count; ++i) {
    if (command.Has(conflicts[i].first) && command.Has(conflicts[i].second)) return MCIERR_KEYWORDS_NOT_COMPATIBLE;
  }
  return 0;
}

}  // namespace

unsigned ParseMciCommand(std::string_view text, MciCommand& command) {
  // Clears what an earlier parse left, so Has and the item check below see only this string.
  command = MciCommand{};
  if (text.size() > kMciMaxCommandBytes) return MCIERR_COMMAND_TOO_LONG;
  Tokens tokens;
  if (unsigned error = TokenizeMciCommand(text, tokens)) return error;
  if (tokens.empty()) return MCIERR_MISSING_COMMAND;

  const MciVerbRule* verb = tokens[0].quoted ? nullptr : FindMciVerb(tokens[0].text);
  if (verb == nullptr) return MCIERR_UNKNOWN_COMMAND;
  command.verb = verb->verb;

  if (tokens.size() < 2) return MCIERR_MISSING_DEVICE_NAME;
  const MciToken& device = tokens[1];
  command.device = device.text;
  command.deviceQuoted = device.quoted;
  if (!device.quoted) {
    // Only the unquoted word means a new element; a quoted "new" is an ordinary name.
    if (command.verb == MciVerb::Open && EqualsIgnoringCase(device.text, "new")) command.openNew = true;
    if (EqualsIgnoringCase(device.text, "all")) {
      if (!verb->allowsAll) return MCIERR_CANNOT_USE_ALL;
      command.allDevices = true;
    }
  }

  std::size_t at = 2;
  while (at < tokens.size()) {
    const Match match = LongestMatch(tokens, at, command.verb);
    if (match.length == 0) {
      // The one word a verb may take that is not a keyword: the file name of "save".
      if (verb->positional == MciPositional::FileName && !command.hasFileName && at == 2) {
        command.fileName = tokens[at].text;
        command.hasFileName = true;
        ++at;
        continue;
      }
      return MCIERR_UNKNOWN_KEYWORD;
    }
    at += match.length;
    if (match.item != nullptr) {
      // A command asks about one item, so a second is refused even when it repeats the first.
      if (command.item != MciItem::None) return MCIERR_KEYWORDS_NOT_COMPATIBLE;
      command.item = match.item->item;
      continue;
    }
    const MciKeywordRule& rule = *match.keyword;
    if (command.Has(rule.keyword)) return MCIERR_DUPLICATE_KEYWORD;
    MciValue value;
    if (rule.kind != MciValueKind::Flag) {
      if (at >= tokens.size()) return MCIERR_MISSING_PARAMETER;
      // The next word is the value whatever it says: in "alias notify", notify becomes the alias
      // and asks for no notice.
      if (unsigned error = ReadValue(rule, tokens[at], value)) return error;
      ++at;
    }
    command.Set(rule.keyword, std::move(value));
  }

  if (verb->takesItem && command.item == MciItem::None) return MCIERR_MISSING_PARAMETER;
  return CheckConflicts(command);
}
