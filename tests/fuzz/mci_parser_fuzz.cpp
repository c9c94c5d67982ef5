// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of the media control command parser: any bytes must parse or
// be refused without fault, and quoting any word must give that word back.
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mci/mci_parser.h"
#include "platform/mci/mci_quote.h"
#include "platform/mci/mci_text.h"
#include "platform/mci/mci_tokenizer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  MciCommand command;
  ParseMciCommand(text, command);

  std::vector<MciToken> tokens;
  if (TokenizeMciCommand(text, tokens) == 0) {
    std::string rebuilt;
    for (const MciToken& token : tokens) rebuilt += MciQuote(token.text) + " ";
    std::vector<MciToken> again;
    if (TokenizeMciCommand(rebuilt, again) != 0 || again.size() != tokens.size()) __builtin_trap();
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (again[i].text != tokens[i].text || !again[i].quoted) __builtin_trap();
    }
  }

  // Whatever the text, a quoted name is the device and nothing else.
  MciCommand quoted;
  const std::string status = "status " + MciQuote(text) + " mode notify";
  if (ParseMciCommand(status, quoted) != 0 || quoted.device != text || quoted.item != MciItem::Mode ||
      !quoted.Has(MciKeyword::Notify)) {
    __builtin_trap();
  }

  char reply[7];
  CopyReply(text, reply, sizeof reply);
  if (std::strlen(reply) > sizeof reply - 1) __builtin_trap();
  return 0;
}
