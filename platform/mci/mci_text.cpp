// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_text.h"

#include <cstring>

namespace {
// Byte-wise text helpers that depend on no locale: comparing and lowering share one ASCII-only
// case fold, so they agree on which letters match.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
}  // namespace

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = Lower(c);
  return lower;
}

bool ParseDecimal(std::string_view text, std::uint64_t max, std::uint64_t& value) {
  if (text.empty()) return false;
  std::uint64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const unsigned digit = static_cast<unsigned>(c - '0');
    if (v > (max - digit) / 10) return false;
    v = v * 10 + digit;
  }
  // Stored only once the whole text has passed, so a failed call leaves the caller's value as it
  // was.
  value = v;
  return true;
}

void CopyReply(std::string_view text, char* buffer, unsigned length) {
  if (buffer == nullptr || length == 0) return;
  std::size_t n = text.size();
  if (n > length - 1) {
    // text[n] is the first byte left out. For "aé" (3 bytes) and length 3, n starts at 2, on the
    // second byte of é, and steps back to 1, so only "a" is copied.
    n = length - 1;
    // Step back over continuation bytes so a cut never leaves half a character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
}
