// The render thread on the device clock never waits for a file: a reader
// made deliberately slow makes no block late, and the play still ends where
// it should once the reader has caught up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/media/audio_engine.h"
#include "platform/media/wave_transport.h"

namespace {

// A mono element at 22050 Hz (so the worker converts it too) whose every
// read takes a tenth of a second, like a network folder or a slow disk.
class SlowElement final : public WaveElement {
 public:
  explicit SlowElement(std::uint64_t frames) : WaveElement({1, 22050, SampleEncoding::Signed16}), frames_(frames) {}
  std::uint64_t Frames() const override { return frames_; }
  std::size_t ReadFloat(std::uint64_t frame, float* out, std::size_t count) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(count, frames_ - std::min(frame, frames_)));
    for (std::size_t i = 0; i < n; ++i) out[i] = ((frame + i) % 50) / 100.0f;
    return n;
  }
  std::size_t ReadStored(std::uint64_t, void*, std::size_t) override { return 0; }

 private:
  std::uint64_t frames_;
};

TEST(StreamTest, ASlowReaderMakesNoBlockLate) {
  AudioDeviceSettings settings;
  settings.nullOutput = true;
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateForDevices(settings, nullptr);
  auto transport = std::make_shared<WaveTransport>(std::make_shared<SlowElement>(22050), std::make_shared<MciNoticeSlot>(1),
                                                   *engine);
  engine->AddSource(transport);
  engine->ResetStats();
  const std::uint64_t run = transport->Play(0, 22050, nullptr);
  // One second of sound, read in pieces of 4096 frames at a tenth of a second each.
  EXPECT_TRUE(engine->RunUntil([&] { return transport->Run() != run; }, 3 * AudioEngine::kMixRate));
  EXPECT_EQ(transport->Position(), 22050u);
  const AudioEngine::RenderStats stats = engine->Stats();
  EXPECT_GT(stats.calls, 10u);
  EXPECT_EQ(stats.lateCalls, 0u) << "worst block took " << stats.worstNanoseconds / 1000 << " us";
  engine->RemoveSource(transport.get());
  transport->Shutdown();
}

}  // namespace
