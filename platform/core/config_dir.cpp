// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/config_dir.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include <pwd.h>
#include <unistd.h>

namespace {

// Works out the program's per-user directories from the environment, with the home directory as
// the fallback. The three directory functions share one helper and keep no result, so each call
// reads the environment again. Only EnsureConfigDirectory creates anything.
std::string HomeDirectory() {
  const char* home = std::getenv("HOME");
  std::string base;
  if (home != nullptr && home[0] == '/') {
    base = home;
  } else if (const passwd* pw = getpwuid(getuid()); pw != nullptr && pw->pw_dir != nullptr) {
    base = pw->pw_dir;
  } else {
    base = "/tmp";
  }
  return base;
}

// $<variable>/jov300 when the variable holds an absolute path, else the fallback under home.
std::string XdgDirectory(const char* variable, const char* fallback) {
  const char* xdg = std::getenv(variable);
  if (xdg != nullptr && xdg[0] == '/') {
    return std::string(xdg) + "/jov300";
  }
  return HomeDirectory() + fallback;
}

}  // namespace

std::string ConfigDirectory() { return XdgDirectory("XDG_CONFIG_HOME", "/.config/jov300"); }

std::string DataDirectory() { return XdgDirectory("XDG_DATA_HOME", "/.local/share/jov300"); }

std::string CacheDirectory() { return XdgDirectory("XDG_CACHE_HOME", "/.cache/jov300"); }

bool EnsureConfigDirectory() {
  std::error_code ec;
  std::filesystem::create_directories(ConfigDirectory(), ec);
  // The directory itself is tested because create_directories also returns false when it already
  // existed. The error code keeps file system errors from being thrown.
  return std::filesystem::is_directory(ConfigDirectory(), ec);
}
