// SPDX-License-Identifier: GPL-3.0-or-later
// What the Devices dialog offers for each key: the system's default first
// (value ""), then what this machine has: the sound server's and ALSA's
// output and capture devices, the mixer choices with each sound card, the
// installed SoundFonts (best first), the CD drives. A value the settings hold
// that the machine does not list (a path typed once, a card unplugged) is
// offered too, so the dialog shows what is set.
//
// Thread: UI thread (it asks the sound server and ALSA, a moment at most).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "devices/device_settings.h"

struct DeviceChoice {
  std::string value;  // as jov.ini holds it
  std::string label;  // as the dialog shows it
};

struct DeviceChoices {
  std::array<std::vector<DeviceChoice>, kDeviceKeyCount> rows;
  std::vector<DeviceChoice>& operator[](DeviceKey key) { return rows[static_cast<std::size_t>(key)]; }
  const std::vector<DeviceChoice>& operator[](DeviceKey key) const { return rows[static_cast<std::size_t>(key)]; }
};

DeviceChoices ListDeviceChoices(const DeviceSettings& current);

// The value a text of the dialog stands for: a row's value when it is that
// row's label, else the text itself without blanks around it (a name or
// path typed in).
std::string ChoiceValue(const std::vector<DeviceChoice>& rows, const std::string& text);
// The row that holds value; -1 for none.
int ChoiceRow(const std::vector<DeviceChoice>& rows, const std::string& value);
