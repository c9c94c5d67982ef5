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

// What opening the real engine tried, in order (empty before it was made).
std::string AudioEngineReport();
