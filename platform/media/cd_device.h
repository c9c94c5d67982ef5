// SPDX-License-Identifier: GPL-3.0-or-later
// The "cdaudio" device: the CD drive of the settings file (a drive, or a disc
// image acting as one), its table of contents, and a transport that plays
// the disc's audio tracks into the CD line.
//
// Thread: see mci_device.h; the factory runs on the thread that sends "open".
#pragma once

#include <memory>

#include "platform/mci/mci_device.h"

// The factory of the device-type table: "open cdaudio" (with or without an
// alias) opens the drive "Devices" / "CDAudio" names (cd_drive.h) on
// SharedAudioEngine(). A file given as the element is refused
// (MCIERR_UNSUPPORTED): the drive comes from the settings only.
unsigned OpenCdAudioDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device);
