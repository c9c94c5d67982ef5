// SPDX-License-Identifier: GPL-3.0-or-later
// The "waveaudio" device: a wave element (a sound file, or a new recording)
// with a transport on the audio engine.
//
// Thread: see mci_device.h; the factory runs on the thread that sends "open".
#pragma once

#include <memory>

#include "platform/mci/mci_device.h"

// The factory of the device-type table: opens request.element as a sound file,
// or a new empty element ("open new", "open waveaudio"), on SharedAudioEngine().
unsigned OpenWaveAudioDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device);
