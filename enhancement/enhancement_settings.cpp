// SPDX-License-Identifier: GPL-3.0-or-later
#include "enhancement/enhancement_settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/profile/profile.h"

namespace {

// The Windows directory and "/jov.ini"; too long a directory gives a path
// that names no file, so reads give defaults and writes fail.
struct SettingsPath {
  // The longest directory accepted is 4095 characters; with "/jov.ini" and the NUL that makes
  // 4104, so the path is never cut short.
  char text[4200];
  SettingsPath() {
    char directory[4096];
    const unsigned length = GetWindowsDirectory(directory, sizeof directory);
    // When the buffer is too small the call returns the size it needs, so a result this large
    // means there is no usable directory.
    if (length >= sizeof directory) {
      text[0] = '\0';
    } else {
      std::snprintf(text, sizeof text, "%s/jov.ini", directory);
    }
  }
};

}  // namespace

OemFlags ReadOemFlags() {
  OemFlags flags;
  flags.qsound = ReadSettingWord("OEM Option", "HaveQSound", "NO", "YES");
  flags.threeD = ReadSettingWord("OEM Option", "Have3DSound", "NO", "YES");
  flags.ksound = ReadSettingWord("OEM Option", "HaveKSound", "NO", "YES");
  return flags;
}

EnhancementStage StageInUse(const OemFlags& flags) {
  // The order of the tests is the precedence. RestoreEnhancement lets ksound win too, so the form
  // matches what start-up programmed.
  if (flags.ksound) return EnhancementStage::KSound;
  if (flags.qsound) return EnhancementStage::Surround;
  if (flags.threeD) return EnhancementStage::ThreeD;
  return EnhancementStage::None;
}

// Only the stored value is upper-cased, so word must be given in capitals: "Yes" matches "YES",
// but nothing could match "Yes".
bool ReadSettingWord(const char* section, const char* key, const char* defaultValue, const char* word) {
  const SettingsPath path;
  char value[128];
  GetPrivateProfileString(section, key, defaultValue, value, sizeof value, path.text);
  // The inner cast keeps toupper defined for characters above 127, which may be negative as char.
  for (char* c = value; *c != '\0'; ++c) *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  return std::strcmp(value, word) == 0;
}

int ReadSettingInt(const char* section, const char* key, int defaultValue) {
  const SettingsPath path;
  return static_cast<int>(GetPrivateProfileInt(section, key, defaultValue, path.text));
}

void WriteSettingInt(const char* section, const char* key, int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%d", value);
  WriteSettingText(section, key, text);
}

void WriteSettingText(const char* section, const char* key, const char* value) {
  const SettingsPath path;
  WritePrivateProfileString(section, key, value, path.text);
}

void StoreSoundChipBaseHex() {
  const SettingsPath path;
  char base[128];
  GetPrivateProfileString("Resource", "SB16Base", "220", base, sizeof base, path.text);
  // Room for the prefix, 127 characters and the NUL. "220" becomes "0x220", which
  // ReadSoundChipBase reads as 544, its own default.
  char hex[2 + sizeof base];
  std::snprintf(hex, sizeof hex, "0x%s", base);
  WritePrivateProfileString("Temp", "SB16BaseHex", hex, path.text);
}

unsigned ReadSoundChipBase() {
  const SettingsPath path;
  return GetPrivateProfileInt("Temp", "SB16BaseHex", 544, path.text);
}
