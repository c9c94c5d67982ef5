// SPDX-License-Identifier: GPL-3.0-or-later
// The engine takes no lock on the render thread. This program puts its own
// pthread_mutex_lock in front of the C library's (every std::mutex locks
// through it) and counts the locks the render thread takes in the engine's
// own code: from the start of the first source's Render in the first block
// of a device call to the end of the sink's Capture in the last, while the
// list of sources is changed, notices are delivered and the levels move on
// other threads. The sources and the sink here take no lock of their own.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/audio_engine.h"
#include "platform/media/audio_settings.h"
#include "platform/media/line_gain.h"

#if defined(__SANITIZE_THREAD__) || defined(__SANITIZE_ADDRESS__)
#define JOV_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer) || __has_feature(address_sanitizer)
#define JOV_SANITIZED 1
#endif
#endif

namespace {

thread_local bool counting = false;
std::atomic<int> locksWhileCounting{0};

}  // namespace

#ifndef JOV_SANITIZED
// The sanitizers put their own in front of the C library's; this test runs without them.
extern "C" int pthread_mutex_lock(pthread_mutex_t* mutex) {
  using Lock = int (*)(pthread_mutex_t*);
  static const Lock real = reinterpret_cast<Lock>(dlsym(RTLD_NEXT, "pthread_mutex_lock"));
  if (counting) locksWhileCounting.fetch_add(1, std::memory_order_relaxed);
  return real(mutex);
}
#endif

namespace {

constexpr std::size_t kBlocksPerCall = AudioEngine::kDeviceFrames / AudioEngine::kBlockFrames;

// The first source of the list: starts the count in a device call's first block.
class FirstSource : public EngineSource {
 public:
  explicit FirstSource(const AudioEngine& engine) : engine_(engine) {}
  AudioLine Line() const override { return AudioLine::Wave; }
  bool Render(float* out, std::size_t frames) override {
    if (engine_.FramesRendered() / AudioEngine::kBlockFrames % kBlocksPerCall == 0) counting = true;
    blocks.fetch_add(1);
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = 0.25f;
    return blocks.load() % 7 == 0;  // now and then an event, as a play's end
  }
  bool Busy() const override { return true; }
  std::atomic<int> blocks{0};

 private:
  const AudioEngine& engine_;
};

class OtherSource : public EngineSource {
 public:
  AudioLine Line() const override { return AudioLine::Cd; }
  bool Render(float* out, std::size_t frames) override {
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] = 0.125f;
    return false;
  }
};

// The sink: ends the count after a device call's last block.
class LastSink : public EngineSink {
 public:
  explicit LastSink(const AudioEngine& engine) : engine_(engine) {}
  bool Capture(const float*, std::size_t frames) override {
    const std::uint64_t block = engine_.FramesRendered() / AudioEngine::kBlockFrames;
    (void)frames;
    if (block % kBlocksPerCall == kBlocksPerCall - 1) {
      if (counting) counted.fetch_add(1);
      counting = false;
    }
    return false;
  }
  std::atomic<int> counted{0};

 private:
  const AudioEngine& engine_;
};

TEST(RenderLockTest, TheRenderThreadTakesNoLockOfTheEngines) {
#ifdef JOV_SANITIZED
  GTEST_SKIP() << "the lock count needs a build without sanitizers";
#else
  AudioDeviceSettings settings;
  settings.nullOutput = true;
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateForDevices(settings, nullptr);
  auto first = std::make_shared<FirstSource>(*engine);
  auto sink = std::make_shared<LastSink>(*engine);
  engine->AddSource(first);
  engine->AddSink(sink);

  // Meanwhile other threads change the list and the levels, as commands do.
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
  while (std::chrono::steady_clock::now() < end) {
    auto other = std::make_shared<OtherSource>();
    engine->AddSource(other);
    SetLineGain(AudioLine::Cd, {0.5f, 0.5f});
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    engine->RemoveSource(other.get());
    SetLineGain(AudioLine::Cd, {});
    engine->DeliverNotices();
  }
  engine->RemoveSource(first.get());
  engine->RemoveSink(sink.get());

  EXPECT_GT(sink->counted.load(), 10) << "too few device calls were counted";
  EXPECT_EQ(locksWhileCounting.load(), 0);
#endif
}

// The counter itself counts: a lock taken while counting is seen.
TEST(RenderLockTest, TheCounterSeesALock) {
#ifdef JOV_SANITIZED
  GTEST_SKIP() << "the lock count needs a build without sanitizers";
#else
  std::mutex mutex;
  const int before = locksWhileCounting.load();
  counting = true;
  { std::lock_guard lock(mutex); }
  counting = false;
  EXPECT_EQ(locksWhileCounting.load(), before + 1);
#endif
}

}  // namespace
