// SPDX-License-Identifier: GPL-3.0-or-later
// TAPE II recording at work, in the whole rack on the offscreen window system
// with the real waveaudio device on the manual clock: CPU time per second of
// a 44.1 kHz 16-bit stereo recording while TAPE I plays a 44.1 kHz file (full
// duplex). One iteration injects and renders one second (44100 frames) of
// capture and runs the five 200 ms ticks of that second, which move both
// decks' displays. Process CPU time, so that every worker thread of the
// engine (and the one that writes the take's recovery file) counts too.
// With Arg 0 TAPE I stays silent: the recording's own cost.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/media/audio_engine.h"
#include "platform/media/shared_engine.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/ui_driver.h"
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

// Answers as a user would here: OK in the Attribute dialog, No to the
// question on close (the take is thrown away), Cancel to any file dialog.
class BenchDriver final : public UiDriver {
 public:
  int OnMessageBox(WindowHandle, const char*, const char*, unsigned) override { return IDNO; }
  unsigned OnPopupMenu(MenuHandle, int, int, WindowHandle) override { return 0; }
  bool OnFileDialog(bool, OpenFileName*) override { return false; }
  void OnDialogShown(WindowHandle dialog) override { ClickDlgButton(dialog, IDOK); }
};

std::string WriteTone(const std::string& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const auto frames = static_cast<std::size_t>(44100 * seconds);
  std::vector<short> samples(frames * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i / 2) * 2 * M_PI * 440 / 44100));
  }
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

void BM_RecordOneSecond(benchmark::State& state) {
  char pattern[] = "/tmp/jov300-record-bench-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
  setenv("XDG_DATA_HOME", (directory + "/data").c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  BenchDriver driver;
  UiDriver* previousDriver = SetUiDriver(&driver);
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
  engine->KeepRenderedOutput(false);
  std::shared_ptr<AudioEngine> previous = InstallAudioEngine(engine);
  const bool started = StartRack();
  Drain();
  const bool withPlay = state.range(0) == 1;
  std::vector<float> capture(44100 * 2);
  for (std::size_t i = 0; i < capture.size(); ++i) {
    capture[i] = static_cast<float>(0.3 * std::sin(static_cast<double>(i / 2) * 2 * M_PI * 1000 / 44100));
  }
  if (!started) {
    state.SkipWithError("the rack did not start");
  } else {
    if (withPlay) OpenWaveDeckFile(Wave.tape1, WriteTone(directory + "/tone.wav", 30.0));
    SendMessage(Rack.mainWindow, WM_COMMAND, kTape2New, 0);
    SendMessage(Rack.mainWindow, WM_COMMAND, kRecord, 0);
    if (withPlay) SendMessage(Rack.mainWindow, WM_COMMAND, kWavePlay, 0);
    if (Wave.tape2.state != Recording || (withPlay && Wave.tape1.state != Playing)) {
      state.SkipWithError("the decks did not start");
    } else {
      int second = 0;
      for (auto _ : state) {
        if (withPlay && ++second == 29) {  // near the end: start the file again, untimed
          state.PauseTiming();
          mciSendString("play tape1 from 0 notify", nullptr, 0, Rack.mainWindow);
          second = 0;
          state.ResumeTiming();
        }
        engine->InjectCapture(capture.data(), 44100);
        for (int tick = 0; tick < 5; ++tick) {
          engine->RenderFrames(AudioEngine::kMixRate / 5);
          RackTimerProc(Rack.mainWindow, WM_TIMER, kRackTimerId, 0);
        }
        Drain();
      }
    }
    state.SetLabel(withPlay ? "while TAPE I plays" : "TAPE I silent");
    SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
    Drain();
    UnregisterClass(kRackClassName);
  }
  mciSendString("close all", nullptr, 0, nullptr);
  InstallAudioEngine(previous);
  SetUiDriver(previousDriver);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_RecordOneSecond)->Arg(1)->Arg(0)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
