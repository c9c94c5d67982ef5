// SPDX-License-Identifier: GPL-3.0-or-later
// The time of one 200 ms timer tick with every panel shown, on the real
// window system (offscreen) and the real devices, nothing loaded.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"

namespace {

void Drain() {
  Message message;
  while (PeekMessage(&message, PM_REMOVE) && message.message != WM_QUIT) {
    DispatchMessage(&message);
  }
}

void BM_TimerTickAllPanels(benchmark::State& state) {
  char pattern[] = "/tmp/jov300-bench-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!StartRack()) {
    state.SkipWithError("the rack did not start");
    return;
  }
  Drain();
  for (auto _ : state) {
    RackTimerProc(Rack.mainWindow, WM_TIMER, kRackTimerId, 0);
  }
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Drain();
  UnregisterClass(kRackClassName);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_TimerTickAllPanels)->Unit(benchmark::kMicrosecond);

// A full repaint of the rack, as after a panel switch.
void BM_PaintRack(benchmark::State& state) {
  char pattern[] = "/tmp/jov300-bench-XXXXXX";
  const std::string directory = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", directory.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  if (!StartRack()) {
    state.SkipWithError("the rack did not start");
    return;
  }
  Drain();
  for (auto _ : state) {
    InvalidateRect(Rack.mainWindow, nullptr, true);
    Drain();
  }
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Drain();
  UnregisterClass(kRackClassName);
  std::filesystem::remove_all(directory);
}
BENCHMARK(BM_PaintRack)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
