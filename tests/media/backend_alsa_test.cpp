// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA output on devices of the tests' own: one of ALSA's that writes what
// it is given to a file with no clock (the pacer has to keep time itself: the
// engine's frames arrive whole and in order, and the thread does not spin),
// and one that plays like a card on the monotonic clock (the pacer keeps it
// nearly empty, so every step of the mixer is heard, in order, soon after it
// was made, and not after a whole buffer; bench/mixer_latency measures how soon).
#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/line_gain.h"
#include "tests/media/media_test_support.h"

namespace {

// ALSA reads its configuration with dir's .asoundrc while this lives.
class AlsaConfig {
 public:
  AlsaConfig(const ScratchDir& dir, const std::string& text) {
    std::ofstream(dir.File(".asoundrc")) << text;
    const char* home = std::getenv("HOME");
    savedHome_ = home != nullptr ? home : "";
    setenv("HOME", dir.Path().c_str(), 1);
    snd_config_update_free_global();
  }
  ~AlsaConfig() {
    setenv("HOME", savedHome_.c_str(), 1);
    snd_config_update_free_global();
  }

 private:
  std::string savedHome_;
};

std::vector<float> ReadFloats(const std::string& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<float> values(static_cast<std::size_t>(in.tellg()) / sizeof(float));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(values.data()), static_cast<std::streamsize>(values.size() * sizeof(float)));
  return values;
}

// Frame n holds n and -n (both channels) in units of 1/65536.
class Counter final : public AudioRenderer {
 public:
  void Render(float* out, const float*, std::size_t frames) override {
    for (std::size_t i = 0; i < frames; ++i, ++next_) {
      out[2 * i] = static_cast<float>(next_) / 65536.0f;
      out[2 * i + 1] = -static_cast<float>(next_) / 65536.0f;
    }
  }
  bool Awake() const override { return true; }
  std::size_t next_ = 0;
};

TEST(AlsaBackendTest, FramesReachTheDeviceWholeAndInOrder) {
  ScratchDir dir;
  const std::string sink = dir.File("played.raw");
  AlsaConfig config(dir, "pcm.jovtest { type file slave.pcm null file \"" + sink + "\" format raw }\n");

  AudioDeviceSettings settings;
  settings.output = "jovtest";
  std::string report;
  auto backend = OpenAlsaBackend(settings, report);
  ASSERT_NE(backend, nullptr) << report;
  EXPECT_EQ(backend->Name(), "alsa jovtest");
  Counter counter;
  backend->Start(counter);
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto timing = backend->PacerTiming();
  backend.reset();

  ASSERT_TRUE(timing.has_value());
  // The sink takes everything at once: at most a block every half block
  // (60 a second), never a spin.
  EXPECT_GE(timing->blocks, 5u);
  EXPECT_LE(timing->wakeups, 40u);

  const std::vector<float> frames = ReadFloats(sink);
  // The margin of silence first, then the counter from 0 without a gap.
  std::size_t i = 0;
  while (i < frames.size() / 2 && frames[2 * i] == 0.0f && frames[2 * i + 1] == 0.0f) ++i;
  const std::size_t start = i > 0 ? i - 1 : 0;  // frame 0 of the counter is silence too
  std::size_t n = 0;
  for (; start + n < frames.size() / 2; ++n) {
    ASSERT_EQ(frames[2 * (start + n)], static_cast<float>(n) / 65536.0f) << "frame " << n;
    ASSERT_EQ(frames[2 * (start + n) + 1], -static_cast<float>(n) / 65536.0f) << "frame " << n;
  }
  // Every rendered frame but what was in flight when the output stopped (the
  // block being written, and what the device had not yet taken, are dropped).
  EXPECT_GE(n + OutputPacer::kBlockFrames + 1024, counter.next_) << n << " of " << counter.next_ << " written";
}

// Keeps what the capture input brought with each block.
class CaptureKeeper final : public AudioRenderer {
 public:
  void Render(float* out, const float* capture, std::size_t frames) override {
    std::fill_n(out, 2 * frames, 0.0f);
    if (capture != nullptr) got.insert(got.end(), capture, capture + 2 * frames);
  }
  bool Awake() const override { return true; }
  std::vector<float> got;  // the device thread's until the backend is gone
};

TEST(AlsaBackendTest, CaptureComesWholeAndInOrderWithTheBlocks) {
  ScratchDir dir;
  AlsaConfig config(dir, std::string("pcm_type.jovclock { lib \"") + JOV_ALSA_CLOCK_MODULE +
                             "\" }\n"
                             "pcm.jovcard { type plug slave.pcm { type jovclock file \"" +
                             dir.File("card.raw") + "\" } }\n");
  AudioDeviceSettings settings;
  settings.output = "jovcard";
  settings.input = "jovcard";
  std::string report;
  auto backend = OpenAlsaBackend(settings, report);
  ASSERT_NE(backend, nullptr) << report;
  CaptureKeeper keeper;
  backend->Start(keeper);
  EXPECT_FALSE(backend->HasCapture());  // opened only when asked
  ASSERT_TRUE(backend->SetCaptureActive(true));
  EXPECT_TRUE(backend->HasCapture());
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  backend->SetCaptureActive(false);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  backend.reset();

  // Silence while the first frames arrive, then the counter from 0 with no
  // frame lost or repeated, for most of the time it ran.
  const auto& got = keeper.got;
  std::size_t i = 0;
  while (i < got.size() / 2 && got[2 * i] == 0.0f) ++i;
  ASSERT_GT(i, 0u);
  const std::size_t first = i - 1;
  std::size_t n = 0;
  for (; first + n < got.size() / 2; ++n) {
    const float v = static_cast<float>(n % 65536) / 65536.0f;
    if (got[2 * (first + n)] != v || got[2 * (first + n) + 1] != -v) break;
  }
  EXPECT_GE(n, static_cast<std::size_t>(0.6 * AudioEngine::kMixRate)) << "in order for " << n << " frames";
  // After the capture was closed the blocks came without it (nothing after n
  // but the silence of the FIFO's end).
  for (std::size_t k = first + n; k < got.size() / 2; ++k) EXPECT_EQ(got[2 * k], 0.0f) << "frame " << k;
}

class Steady final : public EngineSource {
 public:
  AudioLine Line() const override { return AudioLine::Wave; }
  bool Render(float* out, std::size_t frames) override {
    std::fill_n(out, 2 * frames, 0.5f);
    return false;
  }
};

// At rest the card is closed (another program may have it), and opened again
// on a wake: each start of the card adds a line to its index.
TEST(AlsaBackendTest, TheCardIsClosedAtRestAndOpenedOnAWake) {
  ScratchDir dir;
  const std::string card = dir.File("card.raw");
  AlsaConfig config(dir, std::string("pcm_type.jovclock { lib \"") + JOV_ALSA_CLOCK_MODULE +
                             "\" }\n"
                             "pcm.jovcard { type plug slave.pcm { type jovclock file \"" +
                             card + "\" } }\n");
  AudioDeviceSettings settings;
  settings.output = "jovcard";
  std::string report;
  SwitchedRenderer renderer;
  ExpectTheOutputRestsAndWakes(OpenAlsaBackend(settings, report), renderer);
  std::ifstream index(card + ".index");
  int starts = 0;
  for (std::string line; std::getline(index, line);) ++starts;
  EXPECT_EQ(starts, 2) << "one start before the rest, one after the wake";
}

TEST(AlsaBackendTest, MixerStepsHeardInOrderAndSoonOnACard) {
  ScratchDir dir;
  const std::string sink = dir.File("card.raw");
  AlsaConfig config(dir, std::string("pcm_type.jovclock { lib \"") + JOV_ALSA_CLOCK_MODULE +
                             "\" }\n"
                             "pcm.jovcard { type plug slave.pcm { type jovclock file \"" +
                             sink + "\" } }\n");
  // The engine picks ALSA unless SDL's driver is named.
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  const std::string savedDriver = driver != nullptr ? driver : "";
  unsetenv("SDL_AUDIODRIVER");
  AudioDeviceSettings settings;
  settings.output = "jovcard";
  std::string report;
  auto engine = AudioEngine::CreateForDevices(settings, &report);
  if (driver != nullptr) setenv("SDL_AUDIODRIVER", savedDriver.c_str(), 1);
  ASSERT_EQ(engine->BackendName(), "alsa jovcard") << report;

  SetLineGain(AudioLine::Wave, {0.2f, 0.2f});
  engine->AddSource(std::make_shared<Steady>());
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  // Thirty steps of the WAVE level, 60 to 140 ms apart, as a held button makes.
  std::vector<double> changedAt;
  std::vector<float> levels;
  const auto begin = std::chrono::steady_clock::now();
  for (int k = 0; k < 30; ++k) {
    const float gain = 0.22f + 0.02f * static_cast<float>(k);
    levels.push_back(0.5f * gain);
    changedAt.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count());
    SetLineGain(AudioLine::Wave, {gain, gain});
    std::this_thread::sleep_for(std::chrono::milliseconds(60 + (k * 37) % 80));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
  const auto timing = engine->PacerTiming();
  engine.reset();
  SetLineGain(AudioLine::Wave, {1.0f, 1.0f});

  ASSERT_TRUE(timing.has_value());
  EXPECT_GE(static_cast<double>(timing->blocks) / (elapsed + 0.3), 25.0);

  // When each frame was heard: the last start of the device before it (one,
  // unless a busy machine let it run dry), and the frames since.
  std::vector<std::pair<double, unsigned long long>> starts;
  std::ifstream index(sink + ".index");
  for (std::pair<double, unsigned long long> start; index >> start.first >> start.second;) starts.push_back(start);
  ASSERT_FALSE(starts.empty());
  const auto heardAt = [&](std::size_t frame) {
    auto start = starts.front();
    for (const auto& s : starts) {
      if (s.second <= frame) start = s;
    }
    return start.first + static_cast<double>(frame - start.second) / AudioEngine::kMixRate;
  };
  const std::vector<float> frames = ReadFloats(sink);
  std::size_t f = starts.front().second;
  for (std::size_t k = 0; k < levels.size(); ++k) {
    while (f < frames.size() / 2 && std::fabs(frames[2 * f] - levels[k]) > 1e-6f) ++f;
    ASSERT_LT(f, frames.size() / 2) << "step " << k << " never heard";
    const double heard = heardAt(f);
    EXPECT_GE(heard - changedAt[k], 0.0) << "step " << k << " heard before it was made";
    // Far less than the device's 250 ms buffer: the pacer does not fill it.
    EXPECT_LT(heard - changedAt[k], 0.150) << "step " << k;
  }
}

}  // namespace
