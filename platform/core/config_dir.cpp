#include "platform/core/config_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

std::string ConfigDirectory() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/jov300";
  }
  const char* home = std::getenv("HOME");
  std::string base;
  if (home != nullptr && home[0] == '/') {
    base = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    base = pw->pw_dir;
  } else {
    base = "/tmp";
  }
  return base + "/.config/jov300";
}

bool EnsureConfigDirectory() {
  std::error_code ec;
  std::filesystem::create_directories(ConfigDirectory(), ec);
  return std::filesystem::is_directory(ConfigDirectory(), ec);
}
