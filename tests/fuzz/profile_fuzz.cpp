// SPDX-License-Identifier: GPL-3.0-or-later
// Feeds arbitrary bytes to the profile file parser and its edits.
//
// Besides not crashing, the parser must give back the exact bytes it was
// given, every name it lists must be found again, and an edit must read back
// as written while the lines around it survive.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_text.h"
#include "platform/profile/profile_value.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

bool Writable(std::string_view name) { return name.find_first_of("\r\n]=") == std::string_view::npos; }

void CheckLookups(const ProfileText& text) {
  char small[8];
  for (const std::string& section : ProfileSectionNames(text)) {
    Check(FindProfileSection(text, section) != kNoLine);
    for (const std::string& key : ProfileKeyNames(text, section)) {
      const std::string* value = FindProfileValue(text, section, key);
      Check(value != nullptr);
      ParseProfileInt(*value);
      Check(CopyProfileText(*value, small, sizeof small) < sizeof small);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  ProfileText text = ParseProfileText(bytes);
  Check(RenderProfileText(text) == bytes);
  CheckLookups(text);

  const auto sections = ProfileSectionNames(text);
  const std::string section = !sections.empty() && Writable(sections.back()) ? sections.back() : "Fz";

  SetProfileValue(text, section, "fz", "value");
  ProfileText again = ParseProfileText(RenderProfileText(text));
  const std::string* value = FindProfileValue(again, section, "fz");
  Check(value != nullptr && *value == "value");
  CheckLookups(again);

  for (const std::string& key : ProfileKeyNames(again, section)) {
    if (!Writable(key)) continue;
    SetProfileValue(again, section, key, "0x10");
    const ProfileText replaced = ParseProfileText(RenderProfileText(again));
    const std::string* number = FindProfileValue(replaced, section, key);
    Check(number != nullptr && ParseProfileInt(*number) == 16);
    DeleteProfileKey(again, section, key);
    const ProfileText deleted = ParseProfileText(RenderProfileText(again));
    Check(FindProfileValue(deleted, section, key) == nullptr);
    break;
  }

  // A whole section written at once reads back as written, and nothing else.
  ProfileText whole = ParseProfileText(RenderProfileText(again));
  ReplaceProfileSection(whole, section, {{"TotalListItems", "2"}, {"0", "/m/a.wav"}, {"1", "/m/b.wav"}});
  const ProfileText rewritten = ParseProfileText(RenderProfileText(whole));
  const std::string* item = FindProfileValue(rewritten, section, "1");
  Check(item != nullptr && *item == "/m/b.wav");
  Check(ProfileKeyNames(rewritten, section).size() == 3);

  DeleteProfileSection(again, section);
  Check(FindProfileSection(ParseProfileText(RenderProfileText(again)), section) == kNoLine);
  return 0;
}
