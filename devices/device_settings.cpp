// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/device_settings.h"

#include <filesystem>

#include "platform/core/config_dir.h"
#include "platform/media/cd_drive.h"
#include "platform/media/cd_settings.h"
#include "platform/media/sequencer_soundfont.h"
#include "platform/mixerdev/mixer_choice.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_batch.h"

namespace {

// Reads the [Devices] keys, checks them and writes back those that differ. WriteDeviceSettings
// compares an earlier snapshot with the edited one, runs each changed value through
// DeviceSettingProblem and commits them in one batch. An unchanged value is neither checked nor
// written, so an old setting that has become unusable does not block the saving of another.
std::string SettingsFile() { return ConfigDirectory() + "/jov.ini"; }

const char* KeyName(DeviceKey key) { return kDeviceKeyNames[static_cast<std::size_t>(key)]; }

std::string SoundFontProblem(const std::string& value) {
  const std::string path = SoundFontSettingPath(value);
  // With an error_code these calls return false on failure instead of throwing, so a path that
  // cannot be examined is reported as missing.
  std::error_code error;
  if (!std::filesystem::exists(path, error)) return "The SoundFont " + path + " does not exist.";
  if (std::filesystem::is_directory(path, error)) return path + " is a folder, not a SoundFont.";
  if (!SurveySoundFont(path).soundFont) return path + " is no SoundFont (a .sf2 file with its presets).";
  return "";
}

std::string CdDriveProblem(const std::string& value) {
  std::string why;
  // Zero means the drive can be used; for other results, why completes the sentence.
  if (CheckCdDrive(CdDriveSettingPath(value), why) == 0) return "";
  return "The CD drive cannot be used: " + why + ".";
}

}  // namespace

DeviceSettings ReadDeviceSettings() {
  DeviceSettings settings;
  const std::string file = SettingsFile();
  for (std::size_t i = 0; i < kDeviceKeyCount; ++i) {
    char buffer[4096];  // a path, whole up to the system's limit
    GetPrivateProfileString(kDevicesSection, kDeviceKeyNames[i], "", buffer, sizeof buffer, file.c_str());
    settings.values[i] = buffer;
  }
  // Normalised before any comparison: a missing or meaningless mixer value is "auto" in the
  // snapshot, so leaving the field at "auto" is no change and the file keeps its text.
  settings[DeviceKey::Mixer] = MixerChoiceText(ParseMixerChoice(settings[DeviceKey::Mixer]));
  return settings;
}

std::vector<DeviceKey> ChangedDeviceKeys(const DeviceSettings& before, const DeviceSettings& after) {
  std::vector<DeviceKey> changed;
  for (std::size_t i = 0; i < kDeviceKeyCount; ++i) {
    if (before.values[i] != after.values[i]) changed.push_back(static_cast<DeviceKey>(i));
  }
  return changed;
}

std::string DeviceSettingProblem(DeviceKey key, const std::string& value) {
  // This comes before the checks by key, so it also covers the audio devices, which have no other
  // check.
  if (value.find_first_of("\r\n") != std::string::npos) {
    return std::string("The value for ") + KeyName(key) + " holds a line break.";
  }
  // The default needs no file or drive to exist, so it skips the checks below.
  if (value.empty()) return "";
  switch (key) {
    case DeviceKey::SoundFont:
      return SoundFontProblem(value);
    case DeviceKey::CDAudio:
      return CdDriveProblem(value);
    case DeviceKey::Mixer: {
      const MixerChoice choice = ParseMixerChoice(value);
      return choice.problem.empty() ? "" : "\"" + value + "\" is not auto, server, card, card:NAME or software.";
    }
    case DeviceKey::AudioOut:
    case DeviceKey::AudioIn:
    case DeviceKey::Count:
      break;
  }
  return "";
}

bool WriteDeviceSettings(const DeviceSettings& before, const DeviceSettings& after, std::string& problem) {
  const std::vector<DeviceKey> changed = ChangedDeviceKeys(before, after);
  for (DeviceKey key : changed) {
    problem = DeviceSettingProblem(key, after[key]);
    if (!problem.empty()) return false;
  }
  // All the keys in one replacement of the file, or none.
  const std::string file = SettingsFile();
  ProfileBatch batch(file);
  for (DeviceKey key : changed) {
    const std::string& value = after[key];
    // Null, not an empty string, is what removes the key.
    batch.WriteString(kDevicesSection, KeyName(key), value.empty() ? nullptr : value.c_str());
  }
  if (!batch.Commit()) {
    problem = "The settings could not be written to " + file + ".";
    return false;
  }
  // The caller's string may hold older text, and with no key changed the loop above never sets it.
  problem.clear();
  return true;
}
