#include "platform/media/cd_settings.h"

#include "platform/core/config_dir.h"

#if JOV_HAVE_PROFILE
#include "platform/profile/profile.h"
#endif

std::string ReadCdDriveSetting() {
  std::string path;
#if JOV_HAVE_PROFILE
  const std::string file = ConfigDirectory() + "/jov.ini";
  char buffer[4096];
  GetPrivateProfileString("Devices", "CDAudio", "", buffer, sizeof buffer, file.c_str());
  path = buffer;
#endif
  if (!path.empty() && path.front() != '/') path = ConfigDirectory() + "/" + path;
  return path;
}
