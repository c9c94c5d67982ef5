// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_value.h"

#include <cstring>

#include "platform/profile/profile_text.h"

namespace {

// Copies values and name lists into fixed buffers and reads integers from text. Both copies refuse
// a null or zero-sized buffer and otherwise leave it NUL-ended. Digits go through one helper that
// also rejects those outside the base, which is what ends a number.
int DigitValue(char c, unsigned base) {
  int d = -1;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  return d >= 0 && static_cast<unsigned>(d) < base ? d : -1;
}

}  // namespace

unsigned CopyProfileText(std::string_view text, char* buffer, unsigned size) {
  if (buffer == nullptr || size == 0) return 0;
  text = ValueUpToNul(text);
  const std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<unsigned>(n);
}

unsigned CopyProfileNameList(const std::vector<std::string>& names, char* buffer, unsigned size) {
  if (buffer == nullptr || size == 0) return 0;
  std::string list;
  for (const std::string& name : names) {
    // A NUL inside a name would otherwise end it early and make its rest look like another entry.
    list.append(std::string_view(name).substr(0, name.find('\0')));
    list.push_back('\0');
  }
  if (list.size() + 1 <= size) {
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = '\0';
    return static_cast<unsigned>(list.size());
  }
  // Here size is 1, and size - 2 would wrap round to a huge count.
  if (size < 2) {
    buffer[0] = '\0';
    return 0;
  }
  // "ab" and "c" make a list of 5 bytes. A size of 6 holds it and returns 5; a size of 5 keeps the
  // first 3 and returns 3.
  std::memcpy(buffer, list.data(), size - 2);
  buffer[size - 2] = '\0';
  buffer[size - 1] = '\0';
  return size - 2;
}

unsigned ParseProfileInt(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
  bool negative = false;
  if (i < text.size() && text[i] == '-') {
    negative = true;
    ++i;
  }
  unsigned base = 10;
  // Only the "0x" form changes the base: "010" is 10, and "0x1F" is 31.
  if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  unsigned value = 0;
  for (; i < text.size(); ++i) {
    const int d = DigitValue(text[i], base);
    if (d < 0) break;
    value = value * base + static_cast<unsigned>(d);
  }
  // "-1" gives 4294967295.
  return negative ? 0u - value : value;
}
