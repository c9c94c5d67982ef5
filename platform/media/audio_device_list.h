// SPDX-License-Identifier: GPL-3.0-or-later
// The output or capture devices a user may name under [Devices] AudioOut and
// AudioIn, for the Devices dialog: the sound server's sinks or sources where
// one answers (their monitors left out), then ALSA's devices (its hints:
// "default", "hw:CARD=PCH,DEV=0", "plughw:..."). A value is what the setting
// holds (a server's device name, an ALSA name); both kinds are understood by
// the backends (backend_factory.cpp).
//
// Thread: any but the sound server's; it waits for the server's answer for a
// moment at most. Everything returned is the caller's.
#pragma once

#include <string>
#include <vector>

struct AudioDeviceEntry {
  std::string value;  // what [Devices] AudioOut / AudioIn holds for it
  std::string label;  // what a user sees: "Built-in Audio Analog Stereo (sound server)"
};

std::vector<AudioDeviceEntry> ListAudioDevices(bool capture);
