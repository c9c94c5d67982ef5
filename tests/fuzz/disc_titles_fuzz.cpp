// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target of what the disc title file reads and writes: any stored LIST
// value must give entries on the disc, no more than its count and room say;
// any one-line title must be written in a form the profile parser reads back
// as exactly that title; any stored text must come out as UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cd/program_list_text.h"
#include "cd/title_value.h"
#include "platform/core/legacy_text.h"
#include "platform/profile/profile_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const int trackCount = data[0] % 100;
  const int room = data[1] % 100;
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

  int isData[100] = {};
  for (std::size_t i = 0; i < 100 && i < text.size(); i += 7) isData[i] = text[i] & 1;
  const auto entries = ReadProgramListEntries(text, trackCount, isData, room);
  if (static_cast<int>(entries.size()) > room) __builtin_trap();
  for (int track : entries) {
    if (track < 1 || track > trackCount || isData[track] != 0) __builtin_trap();
  }

  if (!HoldsLineBreak(text) && text.find('\0') == std::string_view::npos) {
    const ProfileLine line = MakeProfileLine("TITLE=" + TitleTextToValue(text), "\n");
    if (line.kind != ProfileLineKind::Entry || line.name != "TITLE" || line.value != text) __builtin_trap();
  }
  if (!IsUtf8(TitleTextFromValue(text))) __builtin_trap();
  return 0;
}
