// SPDX-License-Identifier: GPL-3.0-or-later
#include "rack/settings.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/profile/profile.h"

// Builds the path of the settings file and reads yes/no switches from it; each read builds the
// path again into a local buffer.
void BuildSettingsPath(char* buffer, std::size_t size) {
  char directory[4096];
  GetWindowsDirectory(directory, sizeof directory);
  std::snprintf(buffer, size, "%s/jov.ini", directory);
}

bool ReadYesSwitch(const char* section, const char* key, const char* defaultValue) {
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  char value[128];
  GetPrivateProfileString(section, key, defaultValue, value, sizeof value, settings);
  for (char* c = value; *c != '\0'; ++c) {
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  // The default passes the same test, so "yes" counts as true, while "1", "TRUE" or an empty text
  // gives false.
  return std::strcmp(value, "YES") == 0;
}
