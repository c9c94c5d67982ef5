// SPDX-License-Identifier: GPL-3.0-or-later
// The engine the media devices of this process use.
//
// The program uses the real one, made on first use from the settings file
// ("Devices" / "AudioOut", "AudioIn"). A test installs a manual-clock engine
// before it opens devices; devices keep the engine they were opened on.
//
// Thread: any.
#pragma once

#include <memory>

#include "platform/media/audio_engine.h"

std::shared_ptr<AudioEngine> SharedAudioEngine();

// Installs engine for devices opened from now on (nullptr: the real one again,
// made on next use). Returns the previous one, which may be null.
std::shared_ptr<AudioEngine> InstallAudioEngine(std::shared_ptr<AudioEngine> engine);

// The devices of [Devices] AudioOut and AudioIn as the settings file holds
// them now, taken at once where the engine can (its backend moves its streams
// to another device of the sound server): true then, or when no engine has
// been made yet (it reads the file when it is); false when they wait for the
// next start. AudioDevicesSwitchAtOnce says beforehand which it will be for
// devices of the sound server.
bool UseAudioDevicesNow();
bool AudioDevicesSwitchAtOnce();

// What opening the real engine tried, in order (empty before it was made).
std::string AudioEngineReport();
