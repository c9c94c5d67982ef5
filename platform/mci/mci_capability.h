// SPDX-License-Identifier: GPL-3.0-or-later
// The answers of "capability <device> <item>": what a device can do, as one
// record per device, read by one routine so that every device answers alike.
//
// Thread: any; pure function.
#pragma once

#include <string>

#include "platform/mci/mci_grammar.h"

struct MciCapabilities {
  const char* deviceType;
  bool canPlay;
  bool canRecord;
  bool canSave;
  bool canEject;
  bool compoundDevice;
  bool usesFiles;
  bool hasAudio;
  bool hasVideo;
};

// "true" / "false" (or the device type) for the item; MCIERR_UNSUPPORTED for
// an item that is no capability.
unsigned AnswerCapability(const MciCapabilities& capabilities, MciItem item, std::string& reply);
