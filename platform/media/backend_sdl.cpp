// SPDX-License-Identifier: GPL-3.0-or-later
// The SDL output, where SDL_AUDIODRIVER asks for it, where the system's
// default is a sound server, or where ALSA cannot open the device: the
// engine renders in SDL's output callback; the capture device's callback
// fills a FIFO the output callback reads, so each block comes with the input
// captured alongside it. The capture device is opened only while the engine
// asks for it (a recording runs), so plain playback costs one device and one
// wake-up a block. At rest the output callback waits inside SDL's device
// thread until the engine wakes: SDL pauses by playing silence, which would
// keep the device (and a sound server's stream) busy; a waiting callback
// stops the thread, so the device writes and wakes for nothing.
#include <SDL2/SDL.h>

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/capture_fifo.h"
#include "platform/media/output_rest.h"

namespace {

class SdlBackend final : public AudioBackend {
 public:
  // The capacity is half a second of frames. CaptureFifo derives the backlog it tolerates from
  // this number, so changing it also changes how late captured input may arrive.
  SdlBackend() : fifo_(AudioEngine::kMixRate / 2) {}

  ~SdlBackend() override {
    rest_.Close();  // a callback waiting at rest must return before the device can close
    SetCaptureActive(false);
    if (output_ != 0) SDL_CloseAudioDevice(output_);
    if (initialized_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  bool Open(const AudioDeviceSettings& settings, std::string& report) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      report += std::string("SDL audio: ") + SDL_GetError() + "; ";
      return false;
    }
    initialized_ = true;
    driver_ = SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "?";
    output_ = OpenDevice(settings.output, false, &SdlBackend::OutputCallback, report);
    // A named output that cannot be opened falls back to the default device. The report keeps the
    // first failure even when the second attempt succeeds.
    if (output_ == 0 && !settings.output.empty()) output_ = OpenDevice("", false, &SdlBackend::OutputCallback, report);
    if (output_ == 0) return false;
    input_ = settings.input;
    return true;
  }

  void Start(AudioRenderer& renderer) override {
    // SDL opens devices paused, so setting renderer_ before unpausing makes sure the first
    // callback finds it. The renderer must outlive the open output device.
    renderer_ = &renderer;
    SDL_PauseAudioDevice(output_, 0);
  }

  void Wake() override { rest_.Wake(); }

  bool SetCaptureActive(bool active) override {
    if (!active) {
      // The exchange clears capture_ before the device closes, so later output callbacks stop
      // asking for input. A second call gets 0 and closes nothing.
      const SDL_AudioDeviceID capture = capture_.exchange(0);
      if (capture != 0) SDL_CloseAudioDevice(capture);
      return true;
    }
    if (capture_ != 0) return true;
    std::string report;
    SDL_AudioDeviceID capture = OpenDevice(input_, true, &SdlBackend::CaptureCallback, report);
    if (capture == 0 && !input_.empty()) capture = OpenDevice("", true, &SdlBackend::CaptureCallback, report);
    if (capture == 0) return false;
    flushCapture_ = true;  // what an earlier capture left is not this recording's
    // Published after flushCapture_ is set, so an output callback that sees the new device also
    // sees the flush request. The device is unpaused last.
    capture_ = capture;
    SDL_PauseAudioDevice(capture, 0);
    return true;
  }

  std::string Name() const override {
    return "sdl:" + driver_ + " " + (outputName_.empty() ? std::string("default") : outputName_);
  }
  bool HasCapture() const override { return capture_ != 0; }

 private:
  SDL_AudioDeviceID OpenDevice(const std::string& name, bool capture, SDL_AudioCallback callback, std::string& report) {
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(AudioEngine::kMixRate);
    want.format = AUDIO_F32SYS;
    want.channels = AudioEngine::kChannels;
    want.samples = AudioEngine::kDeviceFrames;
    want.callback = callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL's output thread asks for real time (SCHED_RR itself, else through the
    // system's real-time broker) and keeps its ordinary priority where neither is allowed.
    SDL_SetHint(SDL_HINT_THREAD_FORCE_REALTIME_TIME_CRITICAL, "1");
    const SDL_AudioDeviceID id =
        SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture ? 1 : 0, &want, &have, 0);
    if (id == 0) {
      report += std::string("SDL ") + (capture ? "capture " : "output ") +
                (name.empty() ? std::string("default") : "\"" + name + "\"") + " (" + driver_ + "): " + SDL_GetError() +
                "; ";
    } else if (!capture) {
      outputName_ = name;
    }
    return id;
  }

  static void OutputCallback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlBackend*>(user);
    auto* out = reinterpret_cast<float*>(stream);
    std::size_t frames = static_cast<std::size_t>(length) / (sizeof(float) * AudioEngine::kChannels);
    if (self->renderer_ == nullptr) {
      std::fill_n(out, frames * AudioEngine::kChannels, 0.0f);
      return;
    }
    if (!self->renderer_->Awake()) self->rest_.Wait(*self->renderer_);
    const bool hasCapture = self->capture_ != 0;
    if (hasCapture && self->flushCapture_.exchange(false)) {
      while (self->fifo_.Size() > 0) self->fifo_.Pop(self->captured_, AudioEngine::kBlockFrames);
    }
    while (frames > 0) {
      const std::size_t n = std::min(frames, AudioEngine::kBlockFrames);
      if (hasCapture) self->fifo_.Pop(self->captured_, n);
      self->renderer_->Render(out, hasCapture ? self->captured_ : nullptr, n);
      out += n * AudioEngine::kChannels;
      frames -= n;
    }
  }

  static void CaptureCallback(void* user, Uint8* stream, int length) {
    auto* self = static_cast<SdlBackend*>(user);
    const std::size_t frames = static_cast<std::size_t>(length) / (sizeof(float) * AudioEngine::kChannels);
    self->fifo_.Push(reinterpret_cast<const float*>(stream), frames);
  }

  bool initialized_ = false;
  std::string driver_;
  std::string outputName_;
  SDL_AudioDeviceID output_ = 0;
  std::atomic<SDL_AudioDeviceID> capture_{0};
  std::atomic<bool> flushCapture_{false};
  std::string input_;
  AudioRenderer* renderer_ = nullptr;
  CaptureFifo fifo_;
  OutputRest rest_;
  float captured_[AudioEngine::kBlockFrames * AudioEngine::kChannels] = {};
};

}  // namespace

std::unique_ptr<AudioBackend> OpenSdlBackend(const AudioDeviceSettings& settings, std::string& report) {
  auto backend = std::make_unique<SdlBackend>();
  // When Open fails, the backend is destroyed here and its destructor undoes whatever Open had
  // already acquired.
  if (!backend->Open(settings, report)) return nullptr;
  return backend;
}
