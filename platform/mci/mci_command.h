// SPDX-License-Identifier: GPL-3.0-or-later
// One parsed media control command: the verb, the device, the keywords given
// with their values, and the item asked about.
//
// Thread: a plain value; whoever holds it owns it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/core/types.h"
#include "platform/mci/mci_grammar.h"

struct MciValue {
  std::string text;                       // the word as written (Word, Number, Position)
  std::uint32_t number = 0;               // Number; for a Position its first field
  std::array<std::uint32_t, 4> fields{};  // Position: the fields joined by colons
  unsigned fieldCount = 0;                // Position: how many fields (1 for a plain number)
};

struct MciCommand {
  MciVerb verb = MciVerb::Count;
  // The device name or alias; for "open" the element (a file name) or device type.
  std::string device;
  bool deviceQuoted = false;
  // "open new": a new element, written unquoted in the element's place.
  bool openNew = false;
  // "all" written unquoted in the device's place, where the verb allows it.
  bool allDevices = false;
  // The optional file name of "save".
  std::string fileName;
  bool hasFileName = false;
  MciItem item = MciItem::None;
  std::uint64_t keywords = 0;  // bit (1 << MciKeyword) for each keyword given
  std::array<MciValue, static_cast<std::size_t>(MciKeyword::Count)> values{};
  // The window a notice goes to; set by the caller, not by the parser.
  WindowHandle callback = nullptr;

  bool Has(MciKeyword keyword) const { return (keywords >> static_cast<unsigned>(keyword)) & 1u; }
  bool HasAny(std::span<const MciKeyword> some) const {
    for (MciKeyword keyword : some) {
      if (Has(keyword)) return true;
    }
    return false;
  }
  // Where the command's notice goes: the callback when "notify" was given, else nowhere.
  WindowHandle NoticeWindow() const { return Has(MciKeyword::Notify) ? callback : nullptr; }
  const MciValue& Value(MciKeyword keyword) const { return values[static_cast<std::size_t>(keyword)]; }
  void Set(MciKeyword keyword, MciValue value) {
    keywords |= std::uint64_t{1} << static_cast<unsigned>(keyword);
    values[static_cast<std::size_t>(keyword)] = std::move(value);
  }
};
