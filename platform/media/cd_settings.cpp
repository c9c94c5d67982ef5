// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/cd_settings.h"

#include <mutex>

#include "platform/core/config_dir.h"

#if JOV_HAVE_PROFILE
#include "platform/profile/profile.h"
#endif

namespace {

// Settles which path names the CD drive. A path set for this run lies in one process-wide object
// behind its mutex and wins while it is not empty; otherwise the settings file is read, where
// profile support is built in, and a relative value is made absolute.
struct RunTimeChoice {
  std::mutex mutex;
  std::string path;
};

RunTimeChoice& TheChoice() {
  static RunTimeChoice choice;
  return choice;
}

std::string RunTimePath() {
  RunTimeChoice& choice = TheChoice();
  std::lock_guard lock(choice.mutex);
  return choice.path;
}

}  // namespace

std::string ReadCdDriveSetting() {
  if (std::string chosen = RunTimePath(); !chosen.empty()) return chosen;
  std::string path;
#if JOV_HAVE_PROFILE
  const std::string file = ConfigDirectory() + "/jov.ini";
  char buffer[4096];
  GetPrivateProfileString("Devices", "CDAudio", "", buffer, sizeof buffer, file.c_str());
  path = buffer;
#endif
  return CdDriveSettingPath(path);
}

std::string CdDriveSettingPath(const std::string& value) {
  // With the directory /cfg, "discs/a.cue" becomes "/cfg/discs/a.cue", while "/dev/sr0" and an
  // empty value come back unchanged.
  if (!value.empty() && value.front() != '/') return ConfigDirectory() + "/" + value;
  return value;
}

void OverrideCdDriveSetting(const std::string& path) {
  RunTimeChoice& choice = TheChoice();
  std::lock_guard lock(choice.mutex);
  choice.path = path;
}

std::string CdDriveSettingSource() {
  return RunTimePath().empty() ? "[Devices] CDAudio" : "the drive chosen for this run";
}
