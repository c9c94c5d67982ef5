// SPDX-License-Identifier: GPL-3.0-or-later
// When a changed [Devices] setting takes effect, and putting it to work.
//
//   Mixer       at once: the mixer device stands on the new system mixer and
//               the panel redraws from its change notices
//   AudioOut,   at once for a device of the sound server the program plays
//   AudioIn     to (its streams move there); else at the next start: the
//               audio engine opens its ALSA or SDL device once, and every
//               unit plays through it
//   SoundFont   when the next MIDI file opens: the sequencer loads its font
//               at each open, and the file open now keeps its own
//   CDAudio     at once when no disc plays (the device opens again on the new
//               drive); while one plays or is paused, when it stops
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "devices/device_settings.h"

enum class DeviceTakesEffect { Now, NextStart, NextMidiOpen, WhenDiscStops };

// The record of the settings' work left for later, one for the run.
struct DevicesState {
  int cdDrivePending = 0;  // a new CD drive waits for the disc to stop
};
extern DevicesState Devices;
void ResetDevices();

// Whether the CD player has a disc playing or paused now.
bool CdDiscPlays();

// What decides when a change takes effect: whether a disc plays or is
// paused, whether the audio output can move to another device at once.
struct DeviceMoment {
  bool discPlays = false;
  bool audioSwitches = false;
};
DeviceMoment CurrentDeviceMoment();

// When a change of key takes effect; for the output and capture devices with
// audioSwitches, at once only if the device is the server's (else at the
// next start), which ApplyDeviceChanges finds out.
DeviceTakesEffect WhenDeviceTakesEffect(DeviceKey key, const DeviceMoment& now);
// The dialog's note under a field: "Takes effect at once." and the like.
std::string TakesEffectNote(DeviceKey key, const DeviceMoment& now);
// "at once", "at the next start", "when the next MIDI file opens", "when the disc stops".
const char* TakesEffectText(DeviceTakesEffect when);
// What the user sees of a key: "output device", "capture device", "mixer", "SoundFont", "CD drive".
const char* DeviceKeyText(DeviceKey key);

// Puts the changed keys (already written) to work where they can be at once;
// returns when each takes effect, in the order given.
std::vector<std::pair<DeviceKey, DeviceTakesEffect>> ApplyDeviceChanges(const std::vector<DeviceKey>& changed);

// The tick's duty: a CD drive chosen while a disc played is taken once it stops.
void ApplyPendingCdDrive();
