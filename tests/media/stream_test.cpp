// SPDX-License-Identifier: GPL-3.0-or-later
// The render thread on the device clock never waits for a file: a reader
// made deliberately slow makes no block late, and the play still ends where
// it should once the reader has caught up.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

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
  auto transport = std::make_shared<WaveTransport>(std::make_shared<SlowElement>(22050),
                                                   std::make_shared<MciNoticeSlot>(1), *engine);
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

// What the recovery file is built on: the tap sees every stored frame, in
// place, between Began and Ended, as the recording stores it.
class CollectingTap final : public RecordingTap {
 public:
  void Began(const WaveElement&, std::uint64_t start) override { began = start; }
  bool Stored(std::uint64_t frame, const void* data, std::size_t count) override {
    EXPECT_EQ(frame, began + bytes.size() / 2) << "in order, without a gap";
    const auto* p = static_cast<const std::uint8_t*>(data);
    bytes.insert(bytes.end(), p, p + count * 2);
    return true;
  }
  void Tick() override {}
  void Ended(std::uint64_t frames) override { ended = frames; }
  std::uint64_t began = 99;
  std::uint64_t ended = 0;
  std::vector<std::uint8_t> bytes;
};

TEST(StreamTest, ARecordingTapSeesEveryStoredFrame) {
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
  auto element = std::make_shared<RecordedWaveElement>(WaveFormat{1, 22050, SampleEncoding::Signed16});
  auto transport = std::make_shared<WaveTransport>(element, std::make_shared<MciNoticeSlot>(1), *engine);
  auto tap = std::make_shared<CollectingTap>();
  transport->SetRecordingTap(tap);
  engine->AddSink(transport);
  std::vector<float> capture(2 * 44100);
  for (std::size_t f = 0; f < 44100; ++f) capture[2 * f] = capture[2 * f + 1] = static_cast<float>(f % 100) / 200.0f;
  engine->InjectCapture(capture.data(), 44100);
  const std::uint64_t run = transport->Record(0, 11025, nullptr);
  EXPECT_TRUE(engine->RunUntil([&] { return transport->Run() != run; }, 44100));
  EXPECT_EQ(tap->began, 0u);
  EXPECT_EQ(tap->ended, 11025u);
  std::vector<std::uint8_t> stored(11025 * 2);
  ASSERT_EQ(element->ReadStored(0, stored.data(), 11025), 11025u);
  EXPECT_EQ(tap->bytes, stored);
  engine->RemoveSink(transport.get());
  transport->Shutdown();
}

}  // namespace
