// SPDX-License-Identifier: GPL-3.0-or-later
// What a device driver offers to the media control layer.
//
// A driver is a class deriving from MciDevice plus a factory function; it is
// made available by one row of the device-type table (device_types.cpp).
// The layer parses every command, finds the device, and hands the driver the
// parsed command. The driver answers, keeps its own state, and resolves its
// notice slot for what it starts that ends later (play, record, resume).
//
// Threads: the layer calls a driver from one thread at a time (commands are
// serialized), never two calls at once. A driver's own threads (the audio
// thread) may resolve its notice slot at any time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/mci/mci_command.h"
#include "platform/mci/mci_notice.h"

struct MciOpenRequest {
  const MciCommand* command = nullptr;  // the whole open command, for keywords a driver may read
  std::string element;                  // the file to open; empty for a new element or a simple device
  bool isNew = false;                   // "open new": a new, empty element
  bool simpleDevice = false;            // "open cdaudio": the device itself, no element
  unsigned deviceId = 0;                // the identifier the device's notices carry
};

class MciDevice {
 public:
  virtual ~MciDevice() = default;

  // Carries out any command but open and close. reply receives the answer
  // (left empty for none). 0 or an MCIERR_* code; on an error nothing changes.
  virtual unsigned Execute(const MciCommand& command, std::string& reply) = 0;

  // Stops whatever runs and lets go of the element; the device is destroyed next.
  virtual void Close() = 0;

  // The program ends with the device still open: as Close, but what it holds
  // unsaved is kept where a later start recovers it, as if the program had
  // died. The device is destroyed next.
  virtual void Release() { Close(); }

  virtual MciNoticeSlot& Notices() = 0;
};

// Opens a device of one type: 0 and the device, or an MCIERR_* code.
using MciDeviceFactory = unsigned (*)(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device);
