// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/audio_settings.h"

#include "platform/core/config_dir.h"

#if JOV_HAVE_PROFILE
#include "platform/profile/profile.h"
#endif

// Looks up both device names in the settings file; built without JOV_HAVE_PROFILE it returns them
// empty, and nullOutput stays false either way.
AudioDeviceSettings ReadAudioDeviceSettings() {
  AudioDeviceSettings settings;
#if JOV_HAVE_PROFILE
  const std::string file = ConfigDirectory() + "/jov.ini";
  char buffer[512];
  GetPrivateProfileString("Devices", "AudioOut", "", buffer, sizeof buffer, file.c_str());
  settings.output = buffer;
  // The buffer can be reused because settings.output already holds its own copy.
  GetPrivateProfileString("Devices", "AudioIn", "", buffer, sizeof buffer, file.c_str());
  settings.input = buffer;
#endif
  return settings;
}
