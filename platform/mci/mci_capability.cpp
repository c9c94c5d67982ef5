// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mci/mci_capability.h"

#include "platform/mci/mci_errors.h"

// Answers one capability question from a device's record: the switch picks a flag, and the shared
// tail turns it into words. The device type is text already, so it returns early.
unsigned AnswerCapability(const MciCapabilities& capabilities, MciItem item, std::string& reply) {
  bool answer = false;
  switch (item) {
    case MciItem::DeviceType:
      reply = capabilities.deviceType;
      return 0;
    case MciItem::CanPlay:
      answer = capabilities.canPlay;
      break;
    case MciItem::CanRecord:
      answer = capabilities.canRecord;
      break;
    case MciItem::CanSave:
      answer = capabilities.canSave;
      break;
    case MciItem::CanEject:
      answer = capabilities.canEject;
      break;
    case MciItem::CompoundDevice:
      answer = capabilities.compoundDevice;
      break;
    case MciItem::UsesFiles:
      answer = capabilities.usesFiles;
      break;
    case MciItem::HasAudio:
      answer = capabilities.hasAudio;
      break;
    case MciItem::HasVideo:
      answer = capabilities.hasVideo;
      break;
    default:
      // Items of other verbs, such as Position, end here with reply untouched, so callers must
      // check the code before using it.
      return MCIERR_UNSUPPORTED;
  }
  reply = answer ? "true" : "false";
  return 0;
}
