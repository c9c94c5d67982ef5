// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_quote.h"

std::string MciQuote(std::string_view word) {
  std::string quoted;
  quoted.reserve(word.size() + 2);
  quoted.push_back('"');
  for (char c : word) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  quoted.push_back('"');
  return quoted;
}
