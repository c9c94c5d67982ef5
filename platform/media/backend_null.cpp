// SPDX-License-Identifier: GPL-3.0-or-later
// The null output: a thread that renders a block whenever a block's time has
// passed and throws it away, so plays and recordings run in real time on a
// machine without any audio device.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/output_rest.h"

namespace {

class NullBackend final : public AudioBackend {
 public:
  ~NullBackend() override {
    running_ = false;
    rest_.Close();
    if (thread_.joinable()) thread_.join();
  }

  void Start(AudioRenderer& renderer) override {
    running_ = true;
    thread_ = std::thread([this, &renderer] { Run(renderer); });
  }

  void Wake() override { rest_.Wake(); }
  std::string Name() const override { return "null"; }
  bool SetCaptureActive(bool) override { return false; }
  bool HasCapture() const override { return false; }

 private:
  void Run(AudioRenderer& renderer) {
    constexpr std::size_t kFrames = AudioEngine::kDeviceFrames;
    const auto period = std::chrono::nanoseconds(1'000'000'000LL * kFrames / AudioEngine::kMixRate);
    std::vector<float> out(kFrames * AudioEngine::kChannels);
    auto next = std::chrono::steady_clock::now();
    while (running_) {
      if (!renderer.Awake()) {
        rest_.Wait(renderer);
        next = std::chrono::steady_clock::now();
        continue;
      }
      renderer.Render(out.data(), nullptr, kFrames);
      next += period;
      const auto now = std::chrono::steady_clock::now();
      // After a long stall (a suspended machine) catch up by skipping, not by rushing.
      if (next < now - period * 8) next = now;
      std::this_thread::sleep_until(next);
    }
  }

  std::atomic<bool> running_{false};
  OutputRest rest_;
  std::thread thread_;
};

}  // namespace

std::unique_ptr<AudioBackend> MakeNullBackend() { return std::make_unique<NullBackend>(); }
