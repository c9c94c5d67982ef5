#include "shell/shell_state.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "platform/profile/profile.h"

WindowHandle MainWindow = nullptr;
int MidiOn = 1;
int WaveOn = 1;
int CDAudioOn = 1;
std::uintptr_t RackTimer = 0;
DcHandle MemoryDC = nullptr;
GdiHandle CdTrackFont = nullptr;
GdiHandle CdTextFont = nullptr;
GdiHandle WaveFont = nullptr;
GdiHandle MidiFont = nullptr;

void BuildSettingsPath(char* buffer, std::size_t size) {
  char directory[4096];
  GetWindowsDirectory(directory, sizeof directory);
  std::snprintf(buffer, size, "%s/jov.ini", directory);
}

bool ReadYesSwitch(const char* section, const char* key, const char* defaultValue) {
  char settings[4200];
  BuildSettingsPath(settings, sizeof settings);
  char value[128];
  GetPrivateProfileString(section, key, defaultValue, value, sizeof value, settings);
  for (char* c = value; *c != '\0'; ++c) {
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  return std::strcmp(value, "YES") == 0;
}
