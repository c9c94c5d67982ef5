// SPDX-License-Identifier: GPL-3.0-or-later
// Where the engine's blocks go and where its capture input comes from: the
// audio device through ALSA (paced, output_pacer.h) or through SDL, or a null
// output that only keeps time.
//
// Thread: a backend is made, started and destroyed by the engine's owner; its
// device thread calls AudioRenderer::Render. Destroying it stops that thread
// before it returns.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/media/audio_settings.h"
#include "platform/media/output_pacer.h"

class AudioRenderer {
 public:
  virtual ~AudioRenderer() = default;
  // Fills out with frames stereo frames; capture holds as many frames of the
  // capture device's input, or is null when there is none.
  virtual void Render(float* out, const float* capture, std::size_t frames) = 0;
  // False once nothing has played or recorded for the rest time: the device
  // may then stop (close, cork, or simply not ask) until the backend's Wake.
  // Any thread.
  virtual bool Awake() const = 0;
  // The capture input went away for good while it was held (a sound server
  // that died): a recording ends with what it has. Any thread; quick, and
  // never calls back into the backend.
  virtual void CaptureLost() {}
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  // Starts calling renderer from the device thread. A renderer that is not
  // Awake is not called: the device rests until Wake.
  virtual void Start(AudioRenderer& renderer) = 0;
  // The renderer is awake again: a resting device starts at once. Any thread
  // but the device's; cheap when the device is not resting.
  virtual void Wake() = 0;
  // What plays: "alsa <device>", "sdl:<driver> <device>" or "null".
  virtual std::string Name() const = 0;
  // How a paced output has kept time so far (any thread); none for the others.
  virtual std::optional<OutputPacer::Timing> PacerTiming() const { return std::nullopt; }
  // Opens or closes the capture input; false when it cannot be opened (the
  // engine then records silence). The engine serialises the calls.
  virtual bool SetCaptureActive(bool active) = 0;
  virtual bool HasCapture() const = 0;
  // Whether UseDevices can take other devices at once: the sound server's
  // backend moves its streams; the others open their devices once.
  virtual bool SwitchesDevices() const { return false; }
  // Plays to and records from the devices of settings from now on, moving
  // what is open there at once; false (nothing changed) when this backend
  // cannot, or does not have them. The engine's owner calls it.
  virtual bool UseDevices(const AudioDeviceSettings& settings) {
    (void)settings;
    return false;
  }
};

// Opens the output (and the capture input, when one opens) named in settings,
// else the system's default, else a null output, which always works: through
// ALSA, or through SDL where SDL_AUDIODRIVER names its driver or ALSA fails.
// report receives what was tried and why it failed, in order.
std::unique_ptr<AudioBackend> OpenAudioBackend(const AudioDeviceSettings& settings, std::string& report);

std::unique_ptr<AudioBackend> MakeNullBackend();
std::unique_ptr<AudioBackend> OpenSdlBackend(const AudioDeviceSettings& settings, std::string& report);
std::unique_ptr<AudioBackend> OpenAlsaBackend(const AudioDeviceSettings& settings, std::string& report);
std::unique_ptr<AudioBackend> OpenPulseBackend(const AudioDeviceSettings& settings, std::string& report);
