// SPDX-License-Identifier: GPL-3.0-or-later
// The audio devices the engine opens: settings "Devices" / "AudioOut" and
// "AudioIn" of the settings file (SDL device names; empty for the system's
// default).
//
// Thread: any.
#pragma once

#include <string>

struct AudioDeviceSettings {
  std::string output;
  std::string input;
  bool nullOutput = false;  // skip the audio device and use the null output
};

// Reads the settings file once per call.
AudioDeviceSettings ReadAudioDeviceSettings();
