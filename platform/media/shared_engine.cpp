// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/shared_engine.h"

#include <mutex>

namespace {

// Keeps one audio engine for the whole process behind a mutex. The first SharedAudioEngine call
// makes it while holding the lock, so two first callers cannot each make one. Callers that only
// ask about an engine copy the pointer under the lock and use it after letting go.
struct Shared {
  std::mutex mutex;
  std::shared_ptr<AudioEngine> engine;
  std::string report;
};

Shared& TheShared() {
  static Shared shared;
  return shared;
}

}  // namespace

std::shared_ptr<AudioEngine> SharedAudioEngine() {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  if (shared.engine == nullptr)
    shared.engine = AudioEngine::CreateForDevices(ReadAudioDeviceSettings(), &shared.report);
  return shared.engine;
}

std::shared_ptr<AudioEngine> InstallAudioEngine(std::shared_ptr<AudioEngine> engine) {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  std::swap(shared.engine, engine);
  return engine;
}

namespace {

// Unlike SharedAudioEngine, this never makes an engine. When made comes back false the pointer is
// null, so callers test made before they use it.
std::shared_ptr<AudioEngine> MadeEngine(bool& made) {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  made = shared.engine != nullptr;
  return shared.engine;
}

}  // namespace

bool UseAudioDevicesNow() {
  bool made = false;
  std::shared_ptr<AudioEngine> engine = MadeEngine(made);
  return !made || engine->UseDevices(ReadAudioDeviceSettings());
}

bool AudioDevicesSwitchAtOnce() {
  bool made = false;
  std::shared_ptr<AudioEngine> engine = MadeEngine(made);
  return !made || engine->SwitchesDevices();
}

std::string AudioEngineReport() {
  Shared& shared = TheShared();
  std::lock_guard lock(shared.mutex);
  return shared.report;
}
