// SPDX-License-Identifier: GPL-3.0-or-later
// The [Devices] section of jov.ini as the Devices dialog sees it: the five
// keys it chooses, read, checked and written back.
//
// Values are as the file holds them: a device's name, a path, a mixer choice
// ("auto", "server", "card", "card:NAME", "software"); "" is the default and
// is written by removing the key. Other keys of the section (RecordSelect)
// and every comment and other line of the file stay as they are: the changed
// keys are written together in one replacement of the file (ProfileBatch).
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

enum class DeviceKey { AudioOut, AudioIn, Mixer, SoundFont, CDAudio, Count };
inline constexpr std::size_t kDeviceKeyCount = static_cast<std::size_t>(DeviceKey::Count);

inline constexpr const char* kDevicesSection = "Devices";
// The key names in the file, in DeviceKey order.
inline constexpr std::array<const char*, kDeviceKeyCount> kDeviceKeyNames = {"AudioOut", "AudioIn", "Mixer",
                                                                             "SoundFont", "CDAudio"};

struct DeviceSettings {
  std::array<std::string, kDeviceKeyCount> values;
  std::string& operator[](DeviceKey key) { return values[static_cast<std::size_t>(key)]; }
  const std::string& operator[](DeviceKey key) const { return values[static_cast<std::size_t>(key)]; }
};

// What jov.ini holds now; Mixer in the form the program reads it ("auto" for
// a value that means nothing, or none).
DeviceSettings ReadDeviceSettings();

// The keys whose value differs, in DeviceKey order.
std::vector<DeviceKey> ChangedDeviceKeys(const DeviceSettings& before, const DeviceSettings& after);

// What is wrong with a value, in a sentence for the user; "" when it can be
// used. A SoundFont must be a SoundFont file; a CD drive must be a drive or a
// .cue disc image that opens; no value may hold a line break.
std::string DeviceSettingProblem(DeviceKey key, const std::string& value);

// Writes the keys that changed, after checking every one of them: with a
// problem nothing is written and problem says what; false too, with nothing
// written, when the file cannot be written.
bool WriteDeviceSettings(const DeviceSettings& before, const DeviceSettings& after, std::string& problem);
