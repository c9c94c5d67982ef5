// SPDX-License-Identifier: GPL-3.0-or-later
// Texts of dialog controls: copying out UTF-8 without splitting a character,
// and the order and search of list rows.
#include <algorithm>
#include <cstring>

#include "platform/window/internal/dialog_object.h"

int dialog_internal::CopyText(const std::string& text, char* buffer, int size) {
  if (buffer == nullptr || size <= 0) {
    return 0;
  }
  std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
  // Step back over continuation bytes so the cut never leaves half a character.
  if (n < text.size()) {
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) {
      --n;
    }
  }
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

int dialog_internal::SortedInsertIndex(const std::vector<QString>& rows, const QString& text) {
  const auto after = std::upper_bound(rows.begin(), rows.end(), text, [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  return static_cast<int>(after - rows.begin());
}

int dialog_internal::FindExact(const std::vector<QString>& rows, int after, const QString& text) {
  const int count = static_cast<int>(rows.size());
  if (count == 0) {
    return -1;
  }
  const int start = (after < 0 || after >= count) ? 0 : after + 1;
  for (int step = 0; step < count; ++step) {
    const int row = (start + step) % count;
    if (QString::compare(rows[static_cast<std::size_t>(row)], text, Qt::CaseInsensitive) == 0) {
      return row;
    }
  }
  return -1;
}
