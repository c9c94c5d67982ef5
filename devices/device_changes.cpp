// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/device_changes.h"

#include <iterator>

#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "platform/media/cd_settings.h"
#include "platform/media/shared_engine.h"
#include "platform/mixerdev/mixer.h"

// Decides when a changed device setting takes effect and puts it to work. WhenDeviceTakesEffect
// maps a key and a DeviceMoment to an answer; ApplyDeviceChanges builds its own moment as it acts,
// rather than rely on one taken earlier. It receives keys without their values, so the settings
// must be written before it is called. A CD drive that has to wait is only a flag in Devices,
// which ApplyPendingCdDrive checks later and TakeCdDrive clears.
DevicesState Devices;

void ResetDevices() { Devices = DevicesState{}; }

// The flags are tested first, so the mode is asked for only with the device open, a disc ready and
// no pause.
bool CdDiscPlays() { return Cd.deviceOpen != 0 && Cd.discReady != 0 && (Cd.paused != 0 || CdModeIs("playing")); }

DeviceMoment CurrentDeviceMoment() { return {.discPlays = CdDiscPlays(), .audioSwitches = AudioDevicesSwitchAtOnce()}; }

namespace {

bool IsAudioDevice(DeviceKey key) { return key == DeviceKey::AudioOut || key == DeviceKey::AudioIn; }

}  // namespace

DeviceTakesEffect WhenDeviceTakesEffect(DeviceKey key, const DeviceMoment& now) {
  switch (key) {
    case DeviceKey::Mixer:
      return DeviceTakesEffect::Now;
    case DeviceKey::SoundFont:
      return DeviceTakesEffect::NextMidiOpen;
    case DeviceKey::CDAudio:
      return now.discPlays ? DeviceTakesEffect::WhenDiscStops : DeviceTakesEffect::Now;
    case DeviceKey::AudioOut:
    case DeviceKey::AudioIn:
      return now.audioSwitches ? DeviceTakesEffect::Now : DeviceTakesEffect::NextStart;
    case DeviceKey::Count:
      break;
  }
  return DeviceTakesEffect::NextStart;
}

std::string TakesEffectNote(DeviceKey key, const DeviceMoment& now) {
  // Whether the chosen device is one that can move is not known here, so the note gives both
  // outcomes instead of a plain "at once".
  if (IsAudioDevice(key) && now.audioSwitches)
    return "Takes effect at once for a sound server's device, else at the next start.";
  return std::string("Takes effect ") + TakesEffectText(WhenDeviceTakesEffect(key, now)) + ".";
}

const char* TakesEffectText(DeviceTakesEffect when) {
  switch (when) {
    case DeviceTakesEffect::Now:
      return "at once";
    case DeviceTakesEffect::NextMidiOpen:
      return "when the next MIDI file opens";
    case DeviceTakesEffect::WhenDiscStops:
      return "when the disc stops";
    case DeviceTakesEffect::NextStart:
      break;
  }
  return "at the next start";
}

const char* DeviceKeyText(DeviceKey key) {
  static constexpr const char* kTexts[] = {"output device", "capture device", "mixer", "SoundFont", "CD drive"};
  // A key added to DeviceKey without its text stops the build. Count must not be passed, as it
  // would index past the end.
  static_assert(std::size(kTexts) == kDeviceKeyCount);
  return kTexts[static_cast<std::size_t>(key)];
}

namespace {

void TakeCdDrive() {
  // Cleared here, so a drive chosen later and taken at once also settles an earlier one that was
  // still waiting.
  Devices.cdDrivePending = 0;
  // The user's choice replaces a disc image named for this run on the command line.
  OverrideCdDriveSetting("");
  ChangeCdDrive();
}

}  // namespace

std::vector<std::pair<DeviceKey, DeviceTakesEffect>> ApplyDeviceChanges(const std::vector<DeviceKey>& changed) {
  std::vector<std::pair<DeviceKey, DeviceTakesEffect>> outcome;
  DeviceMoment now;
  bool audioChanged = false;
  bool mixerChanged = false;
  for (DeviceKey key : changed) {
    if (key == DeviceKey::CDAudio) now.discPlays = CdDiscPlays();
    audioChanged = audioChanged || IsAudioDevice(key);
    mixerChanged = mixerChanged || key == DeviceKey::Mixer;
  }
  // Both devices are taken together, or neither.
  now.audioSwitches = audioChanged && UseAudioDevicesNow();
  // For AudioOut and CDAudio, with the audio switched and a disc paused, the outcome is Now and
  // WhenDiscStops, and cdDrivePending becomes 1.
  for (DeviceKey key : changed) {
    const DeviceTakesEffect when = WhenDeviceTakesEffect(key, now);
    outcome.emplace_back(key, when);
    if (key == DeviceKey::CDAudio) {
      if (when == DeviceTakesEffect::Now) {
        TakeCdDrive();
      } else {
        Devices.cdDrivePending = 1;
      }
    }
  }
  // The sound server's mixer stands on the output and capture devices too.
  if (mixerChanged || now.audioSwitches) MixerReloadChoice();
  return outcome;
}

void ApplyPendingCdDrive() {
  // The flag comes first, so a tick with nothing waiting does not ask for the CD's mode.
  if (Devices.cdDrivePending != 0 && !CdDiscPlays()) TakeCdDrive();
}
