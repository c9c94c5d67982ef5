// SPDX-License-Identifier: GPL-3.0-or-later
// The Devices dialog (dialog 280), opened from the rack menu: the output and
// capture devices, the mixer, the SoundFont and the CD drive. OK checks what
// was chosen, writes the changed keys of [Devices] in jov.ini and puts them
// to work where they can be at once (device_changes.h); a note under each
// field, and a message after OK, say when the others take effect.
#pragma once

#include "platform/core/types.h"

inline constexpr unsigned kDevicesDialog = 280;

// The dialog's controls.
enum DevicesControl : unsigned {
  kDevicesOutput = 1201,  // combo boxes, in DeviceKey order
  kDevicesInput = 1202,
  kDevicesMixer = 1203,
  kDevicesSoundFont = 1204,
  kDevicesCdDrive = 1205,
  kDevicesOutputNote = 1211,  // when each takes effect, in the same order
  kDevicesSoundFontBrowse = 1224,
  kDevicesCdDriveBrowse = 1225,
};

// The rack menu's "Devices..." (command 130).
LResult ShowDevicesDialog(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
