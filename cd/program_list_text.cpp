// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/program_list_text.h"

#include <climits>
#include <cstddef>

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Optional white space, an optional sign, then decimal digits up to the first other character.
int NumberAt(std::string_view text, std::size_t at) {
  while (at < text.size() && IsSpace(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  long long value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    if (value <= INT_MAX) value = value * 10 + (text[at] - '0');
    ++at;
  }
  if (value > INT_MAX) value = INT_MAX;
  return static_cast<int>(negative ? -value : value);
}

}  // namespace

std::string FormatProgramList(const int* order) {
  int count = 0;
  while (order[count] != -1) ++count;
  std::string text = " " + std::to_string(count);
  for (int i = 0; i < count; ++i) text += " " + std::to_string(order[i]);
  return text;
}

std::vector<int> ReadProgramListEntries(std::string_view text, int trackCount, const int* isData, int maxEntries) {
  std::vector<int> entries;
  const int count = NumberAt(text, 0);
  std::size_t at = 0;
  while (count > 0 && static_cast<int>(entries.size()) < count && static_cast<int>(entries.size()) < maxEntries) {
    // Past the blanks and one word (the count the first time, then the number
    // read last) to the blank before the next number.
    while (at < text.size() && text[at] == ' ') ++at;
    while (at < text.size() && text[at] != ' ') ++at;
    if (at >= text.size()) break;
    const int track = NumberAt(text, at);
    if (track >= 1 && track <= trackCount && (isData == nullptr || isData[track] == 0)) entries.push_back(track);
  }
  return entries;
}
