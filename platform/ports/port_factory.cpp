// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ports/port_factory.h"

#include <cctype>
#include <cstring>

#include "platform/profile/profile.h"

namespace {

// Turns the card settings in jov.ini into a sound chip model. Missing or malformed keys still
// yield a usable base and stage, and opening the backend goes through the same reading, so its
// report joins what was read with the model's own description.
constexpr const char* kSettings = "jov.ini";  // in the configuration directory

// The default NO makes a missing key count as unset. The whole value has to match, so "yes" counts
// and "Y" does not.
bool Yes(const char* key) {
  char value[128];
  GetPrivateProfileString("OEM Option", key, "NO", value, sizeof value, kSettings);
  for (char* c = value; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return std::strcmp(value, "YES") == 0;
}

// One to four hexadecimal digits, with room for the highest port above it.
bool ParseBase(const char* text, PortAddress* base) {
  const std::size_t length = std::strlen(text);
  if (length == 0 || length > 4) return false;
  PortAddress value = 0;
  for (const char* c = text; *c != '\0'; ++c) {
    if (!std::isxdigit(static_cast<unsigned char>(*c))) return false;
    // "220" grows as 2, 0x22, 0x220; the four-digit cap above keeps value at 0xFFFF or less.
    value = value * 16 + static_cast<PortAddress>(std::isdigit(static_cast<unsigned char>(*c))
                                                      ? *c - '0'
                                                      : std::tolower(static_cast<unsigned char>(*c)) - 'a' + 10);
  }
  // The highest base that passes is 0xF3F2, whose KSound port is 0xFFFF. On failure base stays
  // unwritten, so the caller keeps its default.
  if (value + SoundChipModel::kKSoundPort >= kPortLimit) return false;
  *base = value;
  return true;
}

}  // namespace

SoundChipSettings ReadSoundChipSettings(std::string* report) {
  SoundChipSettings chip;
  if (Yes("HaveKSound")) {
    chip.stage = ChipStage::KSound;
  } else if (Yes("HaveQSound")) {
    chip.stage = ChipStage::Surround;
  } else if (Yes("Have3DSound")) {
    chip.stage = ChipStage::Wide3D;
  }
  char text[128];
  GetPrivateProfileString("Resource", "SB16Base", "220", text, sizeof text, kSettings);
  const bool usable = ParseBase(text, &chip.base);
  if (report != nullptr) {
    *report = "no direct port access on this system; the sound chip model stands in";
    if (!usable) *report += std::string("; SB16Base \"") + text + "\" names no port base, the model sits at 0x220";
  }
  return chip;
}

std::unique_ptr<PortIo> OpenPortBackend(std::string* report) {
  std::string tried;
  const SoundChipSettings chip = ReadSoundChipSettings(&tried);
  // Constructing the model already sets the shared effect control to the stage's reset state.
  auto model = std::make_unique<SoundChipModel>(chip.base, chip.stage);
  if (report != nullptr) *report = tried + ": " + model->Describe();
  return model;
}
