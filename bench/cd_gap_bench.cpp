// SPDX-License-Identifier: GPL-3.0-or-later
// The silence between two tracks of a disc played in normal order: the
// frames between the last sound of track 1 and the first sound of track 2 in
// what the engine puts out, with the whole rack answering the end-of-track
// notice as the program does. Reported as counters (frames and
// milliseconds, the largest of the iterations); a listener hears no gap of
// 20 ms or less.
//
// - manual clock: the engine renders blocks of 512 frames and the window's
//   queue is run between them, as the audio thread and the UI thread take
//   turns; the result is exact and the same on every machine;
// - real clock: SDL's disk output plays in real time into a file while the
//   program's message loop runs; the result holds the scheduling of this machine.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "platform/mci/mci.h"
#include "platform/media/audio_engine.h"
#include "platform/media/audio_settings.h"
#include "platform/media/shared_engine.h"
#include "platform/profile/profile.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/shell_state.h"
#include "tests/cdaudio/test_disc.h"

namespace {

constexpr double kFramesPerMs = 44.1;

void Drain() {
  Message message;
  while (PeekMessage(&message, PM_REMOVE) && message.message != WM_QUIT) {
    DispatchMessage(&message);
  }
}

// A rack in a scratch configuration whose drive is a disc of two one-second tones.
class GapRack {
 public:
  GapRack() {
    // Each rack of this process starts from the program's start state.
    ResetCdPlayer();
    char pattern[] = "/tmp/jov300-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::filesystem::create_directories(directory_ + "/jov300");
    const TestDisc disc = WriteTestDisc(directory_, "gap", {{75}, {75}});
    WritePrivateProfileString("Devices", "CDAudio", disc.cue.c_str(), "jov.ini");
  }
  ~GapRack() {
    if (IsWindow(Rack.mainWindow)) {
      SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
    }
    Drain();
    UnregisterClass(kRackClassName);
    mciSendString("close all", nullptr, 0, nullptr);
    std::filesystem::remove_all(directory_);
  }
  bool Start() {
    if (!StartRack()) return false;
    Drain();
    return Cd.discReady == 1;
  }
  std::string File(const std::string& name) const { return directory_ + "/" + name; }

 private:
  std::string directory_;
};

// The longest run of silent frames between the first and the last sound.
// (The tones cross zero on single frames, which count as no gap.)
std::size_t LongestSilence(const std::vector<float>& samples) {
  const std::size_t frames = samples.size() / 2;
  auto silent = [&](std::size_t f) { return samples[2 * f] == 0.0f && samples[2 * f + 1] == 0.0f; };
  std::size_t first = 0;
  while (first < frames && silent(first)) ++first;
  std::size_t last = frames;
  while (last > first && silent(last - 1)) --last;
  std::size_t longest = 0;
  std::size_t run = 0;
  for (std::size_t f = first; f < last; ++f) {
    run = silent(f) ? run + 1 : 0;
    longest = std::max(longest, run);
  }
  return longest > 1 ? longest : 0;
}

void Report(benchmark::State& state, std::size_t gapFrames) {
  state.counters["gap_frames"] = static_cast<double>(gapFrames);
  state.counters["gap_ms"] = static_cast<double>(gapFrames) / kFramesPerMs;
}

void BM_TrackGapManualClock(benchmark::State& state) {
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
  std::shared_ptr<AudioEngine> previous = InstallAudioEngine(engine);
  std::size_t worst = 0;
  {
    GapRack rack;
    if (!rack.Start()) {
      state.SkipWithError("no disc found");
    } else {
      KillTimer(Rack.mainWindow, kRackTimerId);
      for (auto _ : state) {
        SendMessage(Rack.mainWindow, WM_COMMAND, kCdStop, 0);
        engine->TakeRenderedOutput();
        SendMessage(Rack.mainWindow, WM_COMMAND, kCdPlay, 0);
        std::vector<float> out;
        for (std::size_t done = 0; done < 2 * 44100 + 4096; done += AudioEngine::kBlockFrames) {
          engine->RenderFrames(AudioEngine::kBlockFrames);
          const std::vector<float> block = engine->TakeRenderedOutput();
          out.insert(out.end(), block.begin(), block.end());
          Drain();
        }
        worst = std::max(worst, LongestSilence(out));
      }
    }
  }
  InstallAudioEngine(previous);
  Report(state, worst);
}
BENCHMARK(BM_TrackGapManualClock)->Unit(benchmark::kMillisecond)->Iterations(5);

std::vector<float> ReadFloats(const std::string& path, std::size_t fromByte) {
  std::vector<float> samples;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return samples;
  std::fseek(file, static_cast<long>(fromByte), SEEK_SET);
  float buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, sizeof(float), 4096, file)) > 0) samples.insert(samples.end(), buffer, buffer + got);
  std::fclose(file);
  return samples;
}

void BM_TrackGapRealClock(benchmark::State& state) {
  std::size_t worst = 0;
  {
    GapRack rack;
    const std::string output = rack.File("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    std::string report;
    std::shared_ptr<AudioEngine> engine = AudioEngine::CreateForDevices(AudioDeviceSettings{}, &report);
    std::shared_ptr<AudioEngine> previous = InstallAudioEngine(engine);
    if (engine->BackendName().find("disk") == std::string::npos) {
      state.SkipWithError(("SDL's disk output did not open: " + report).c_str());
    } else if (!rack.Start()) {
      state.SkipWithError("no disc found");
    } else {
      for (auto _ : state) {
        SendMessage(Rack.mainWindow, WM_COMMAND, kCdStop, 0);
        Drain();
        const auto from = static_cast<std::size_t>(std::filesystem::file_size(output));
        SendMessage(Rack.mainWindow, WM_COMMAND, kCdPlay, 0);
        // The program's own loop, until the two seconds have played and a little more.
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(2300);
        Message message;
        while (std::chrono::steady_clock::now() < end && GetMessage(&message)) {
          DispatchMessage(&message);
        }
        std::vector<float> out = ReadFloats(output, from - from % (2 * sizeof(float)));
        worst = std::max(worst, LongestSilence(out));
      }
    }
    if (IsWindow(Rack.mainWindow)) {
      SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
    }
    Drain();
    mciSendString("close all", nullptr, 0, nullptr);
    InstallAudioEngine(previous);
  }
  Report(state, worst);
}
BENCHMARK(BM_TrackGapRealClock)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
