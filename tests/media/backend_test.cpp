// SPDX-License-Identifier: GPL-3.0-or-later
// The backends behind the engine: the factory's choice and its report, the
// null output keeping real time, and SDL's dummy driver as a device.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/capture_fifo.h"
#include "tests/media/media_test_support.h"

namespace {

TEST(BackendTest, NullOutputWhenTheDeviceIsSkipped) {
  AudioDeviceSettings settings;
  settings.nullOutput = true;
  std::string report;
  auto backend = OpenAudioBackend(settings, report);
  EXPECT_EQ(backend->Name(), "null");
  EXPECT_NE(report.find("null output"), std::string::npos) << report;
}

// Plays nothing, and is busy all the time: the engine never rests for it.
class BusySource final : public EngineSource {
 public:
  AudioLine Line() const override { return AudioLine::Wave; }
  bool Render(float*, std::size_t) override { return false; }
};

TEST(BackendTest, NullOutputRendersInRealTime) {
  AudioDeviceSettings settings;
  settings.nullOutput = true;
  auto engine = AudioEngine::CreateForDevices(settings, nullptr);
  EXPECT_FALSE(engine->ManualClock());
  engine->AddSource(std::make_shared<BusySource>());
  const auto start = std::chrono::steady_clock::now();
  while (engine->FramesRendered() < 4410) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // A tenth of a second of sound takes about a tenth of a second, not nothing.
  EXPECT_GE(elapsed, std::chrono::milliseconds(60));
}

TEST(BackendTest, TheNullOutputRestsAndWakes) {
  SwitchedRenderer renderer;
  ExpectTheOutputRestsAndWakes(MakeNullBackend(), renderer);
}

// SDL pauses by playing silence; the output must stop asking instead.
TEST(BackendTest, TheSdlOutputRestsAndWakes) {
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old != nullptr ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string report;
  SwitchedRenderer renderer;
  ExpectTheOutputRestsAndWakes(OpenSdlBackend({}, report), renderer);
  if (old != nullptr) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
}

TEST(BackendTest, UnknownDeviceNameFallsBackToTheDefaultAndSaysSo) {
  // SDL's dummy driver has one default device and no named ones.
  const char* old = std::getenv("SDL_AUDIODRIVER");
  const std::string saved = old != nullptr ? old : "";
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDeviceSettings settings;
  settings.output = "No Such Card";
  std::string report;
  auto backend = OpenAudioBackend(settings, report);
  if (old != nullptr) {
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  } else {
    unsetenv("SDL_AUDIODRIVER");
  }
  EXPECT_EQ(backend->Name(), "sdl:dummy default");
  EXPECT_NE(report.find("\"No Such Card\""), std::string::npos) << report;
}

TEST(CaptureFifoTest, KeepsWhatFitsAndPadsWithSilence) {
  CaptureFifo fifo(4);
  const float in[] = {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6};
  fifo.Push(in, 6);
  EXPECT_EQ(fifo.Size(), 4u);
  float out[12];
  fifo.Pop(out, 3);
  EXPECT_EQ(out[0], 1.0f);
  EXPECT_EQ(out[5], 3.0f);
  fifo.Pop(out, 3);
  EXPECT_EQ(out[0], 4.0f);
  EXPECT_EQ(out[2], 0.0f);
  EXPECT_EQ(out[5], 0.0f);
}

TEST(CaptureFifoTest, AReaderThatFallsBehindDropsTheOldestFrames) {
  CaptureFifo fifo(16);  // keeps 4 frames behind what it takes
  std::vector<float> in;
  for (int f = 1; f <= 12; ++f) in.insert(in.end(), {float(f), float(f)});
  fifo.Push(in.data(), 12);
  float out[4];
  fifo.Pop(out, 2);
  EXPECT_EQ(out[0], 7.0f);  // frames 1..6 were dropped: 7, 8 taken, 9..12 kept
  EXPECT_EQ(fifo.Size(), 4u);
}

}  // namespace
