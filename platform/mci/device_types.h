// SPDX-License-Identifier: GPL-3.0-or-later
// The device types media control knows, and how each is opened.
//
// Adding a device type is one row here (its name, the file extensions that
// imply it, its factory) plus its driver class.
//
// Thread: any; the table is constant.
#pragma once

#include <string_view>

#include "platform/mci/mci_device.h"

enum class MciDeviceType { WaveAudio, Sequencer, CdAudio, Count };

struct MciDeviceTypeRow {
  MciDeviceType type;
  const char* name;               // as "type <name>" and "open <name>" write it
  const char* const* extensions;  // file extensions that imply the type; ends with nullptr
  bool usesElements;              // opened with a file ("open x.wav ..."), or as a device itself
  MciDeviceFactory open;          // nullptr while the type is not available on this system
};

// The row whose name matches (letter case ignored), or nullptr.
const MciDeviceTypeRow* FindMciDeviceType(std::string_view name);

// The row whose extensions include the extension of element, or nullptr.
const MciDeviceTypeRow* MciDeviceTypeForElement(std::string_view element);
