// SPDX-License-Identifier: GPL-3.0-or-later
// The wave decks at work, in the whole rack on the offscreen window system
// with the real waveaudio device on the manual clock:
//
// - CPU time per second of sound while TAPE I plays: one iteration renders
//   one second (44100 frames) and runs the five 200 ms ticks of that second,
//   which move the deck's reels and bar. Process CPU time, so that any
//   worker thread of the engine counts too. A 44.1 kHz file plays without
//   rate conversion, a 48 kHz and a 22.05 kHz one through it.
// - The time to open a one-hour WAV on TAPE I, as the Open command does it
//   once the file is chosen (the old file closed, the new one opened, its
//   format read and shown).
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/media/audio_engine.h"
#include "platform/media/shared_engine.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "wave/wave_commands.h"

namespace {

void Drain() {
  Message message;
  while (PeekMessage(&message, PM_REMOVE) && message.message != WM_QUIT) {
    DispatchMessage(&message);
  }
}

// The rack started in a scratch configuration on a manual-clock engine.
class BenchRack {
 public:
  BenchRack() {
    char pattern[] = "/tmp/jov300-bench-XXXXXX";
    directory_ = mkdtemp(pattern);
    setenv("XDG_CONFIG_HOME", directory_.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine_ = AudioEngine::CreateManual();
    engine_->KeepRenderedOutput(false);
    previous_ = InstallAudioEngine(engine_);
    started_ = StartRack();
    Drain();
  }
  ~BenchRack() {
    if (started_) {
      SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
      Drain();
      UnregisterClass(kRackClassName);
    }
    mciSendString("close all", nullptr, 0, nullptr);
    InstallAudioEngine(previous_);
    std::filesystem::remove_all(directory_);
  }
  BenchRack(const BenchRack&) = delete;
  BenchRack& operator=(const BenchRack&) = delete;

  bool Started() const { return started_; }
  AudioEngine& Engine() { return *engine_; }
  std::string File(const std::string& name) const { return directory_ + "/" + name; }

 private:
  std::string directory_;
  std::shared_ptr<AudioEngine> engine_;
  std::shared_ptr<AudioEngine> previous_;
  bool started_ = false;
};

std::string WriteTone(const std::string& path, int rate, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<short> samples(frames * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i / 2) * 2 * M_PI * 440 / rate));
  }
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

// A one-hour CD-quality WAV whose silent data is a hole in the file, so it
// takes no room; the deck reads its header as for any other.
std::string WriteHourOfSilence(const std::string& path) {
  const std::uint32_t data = 3600u * 44100u * 4u;
  std::string h = "RIFF";
  auto word = [&h](std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  word(36 + data, 4);
  h += "WAVEfmt ";
  word(16, 4);
  word(1, 2);
  word(2, 2);
  word(44100, 4);
  word(44100 * 4, 4);
  word(4, 2);
  word(16, 2);
  h += "data";
  word(data, 4);
  std::ofstream(path, std::ios::binary) << h;
  std::filesystem::resize_file(path, h.size() + data);
  return path;
}

void BM_DeckPlaysOneSecond(benchmark::State& state) {
  BenchRack rack;
  if (!rack.Started()) {
    state.SkipWithError("the rack did not start");
    return;
  }
  const int rate = static_cast<int>(state.range(0));
  OpenWaveDeckFile(Wave.tape1, WriteTone(rack.File("tone.wav"), rate, 20.0));
  if (!DeckHasFile(Wave.tape1)) {
    state.SkipWithError("the file did not open");
    return;
  }
  SendMessage(Rack.mainWindow, WM_COMMAND, kWavePlay, 0);
  int second = 0;
  for (auto _ : state) {
    if (++second == 19) {  // near the end: start the file again, untimed
      state.PauseTiming();
      mciSendString("play tape1 from 0 notify", nullptr, 0, Rack.mainWindow);
      second = 0;
      state.ResumeTiming();
    }
    for (int tick = 0; tick < 5; ++tick) {
      rack.Engine().RenderFrames(AudioEngine::kMixRate / 5);
      RackTimerProc(Rack.mainWindow, WM_TIMER, kRackTimerId, 0);
    }
    Drain();
  }
  state.SetLabel(rate == 44100 ? "no rate conversion" : "rate converted");
}
BENCHMARK(BM_DeckPlaysOneSecond)
    ->Arg(44100)
    ->Arg(48000)
    ->Arg(22050)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

void BM_OpenOneHourWav(benchmark::State& state) {
  BenchRack rack;
  if (!rack.Started()) {
    state.SkipWithError("the rack did not start");
    return;
  }
  const std::string path = WriteHourOfSilence(rack.File("one hour.wav"));
  for (auto _ : state) {
    OpenWaveDeckFile(Wave.tape1, path);
    if (Wave.tape1.lengthMs != 3600000) {
      state.SkipWithError("the hour did not open");
      break;
    }
  }
}
BENCHMARK(BM_OpenOneHourWav)->MeasureProcessCPUTime()->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
