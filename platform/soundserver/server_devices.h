// SPDX-License-Identifier: GPL-3.0-or-later
// The server's sinks and sources as a list, for choosing a device by name or
// by the description a user sees, and for the Devices dialog.
//
// Thread: any but the server's; each call waits for the server's answer.
#pragma once

#include <string>
#include <vector>

#include "platform/soundserver/sound_server.h"

struct ServerDevice {
  std::string name;         // what the server knows it by ("alsa_output.pci-0000_00_1b.0.analog-stereo")
  std::string description;  // what a user sees ("Built-in Audio Analog Stereo")
  bool isMonitor = false;   // a source that is a sink's monitor
};

// Empty when not connected.
std::vector<ServerDevice> ListServerDevices(SoundServer& server, bool sources);
// The names of the default sink and source ("" when not connected).
struct ServerDefaults {
  std::string sink;
  std::string source;
};
ServerDefaults ReadServerDefaults(SoundServer& server);

// The device name a setting means: a device named so, else one described so,
// else "" (the server's default).
std::string FindServerDevice(const std::vector<ServerDevice>& devices, const std::string& setting);
