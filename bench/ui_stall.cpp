// SPDX-License-Identifier: GPL-3.0-or-later
// The longest time the UI's event loop is held up during a busy evening, in
// the whole rack on the offscreen window system with the real devices (SDL's
// disk output into /dev/null): a one-hour FLAC opened on TAPE I and played, a
// disc image of an hour opened and played, a MIDI file opened on the MIDI deck
// (the SoundFont chosen as the program chooses it) and played, a second MIDI
// file after it, while the tick runs.
//
// A timer of 1 ms stands for the user: the longest gap between its calls,
// less its period, is the longest the loop could not answer. Printed for each
// step and for the whole evening, in milliseconds; a frame at 60 Hz is 16.7.
//
//   ui_stall [rounds]   (default 3; the worst round counts)
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/media/sequencer_synth_pool.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/launch_files.h"
#include "shell/lifecycle.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uintptr_t kProbeTimer = 0x5717;

Clock::time_point lastProbe;
double worstGapMs = 0;

void Probe(WindowHandle, unsigned, std::uintptr_t, std::uint32_t) {
  const Clock::time_point now = Clock::now();
  const double gap = std::chrono::duration<double, std::milli>(now - lastProbe).count() - 1.0;
  worstGapMs = std::max(worstGapMs, gap);
  lastProbe = now;
}

// Runs the program's own loop for ms; the longest stall in that time.
double RunLoop(int ms) {
  worstGapMs = 0;
  lastProbe = Clock::now();
  const auto end = Clock::now() + std::chrono::milliseconds(ms);
  Message message;
  while (Clock::now() < end && GetMessage(&message)) {
    DispatchMessage(&message);
  }
  return worstGapMs;
}

// A step of the evening: what it does, sent as the user's action would send it, then a second of the loop.
double Step(const char* what, void (*action)()) {
  lastProbe = Clock::now();
  worstGapMs = 0;
  action();
  Probe(nullptr, 0, 0, 0);
  const double during = worstGapMs;
  const double after = RunLoop(1500);
  const double worst = std::max(during, after);
  std::printf("  %-40s %7.1f ms\n", what, worst);
  return worst;
}

std::string folder;

void WriteFlac(const std::string& path, int seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  std::vector<short> block(2 * 44100);
  for (int s = 0; s < seconds; ++s) {
    for (std::size_t f = 0; f < block.size() / 2; ++f) {
      const double t = static_cast<double>(s * 44100 + static_cast<int>(f)) / 44100.0;
      block[2 * f] = static_cast<short>(8000 * std::sin(2 * M_PI * 440 * t));
      block[2 * f + 1] = static_cast<short>(8000 * std::sin(2 * M_PI * 660 * t));
    }
    sf_writef_short(file, block.data(), static_cast<sf_count_t>(block.size() / 2));
  }
  sf_close(file);
}

void WriteBytesTo(const std::string& path, const Bytes& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}

// As a file handed to the running rack: it opens and plays at once (sounds on TAPE I).
void Open(const std::string& path) { OpenLaunchFiles(SortLaunchFiles({path}), 119); }
void Command(unsigned id) { SendMessage(Rack.mainWindow, WM_COMMAND, id, 0); }

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
  char pattern[] = "/tmp/jov300-stall-XXXXXX";
  folder = mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
  setenv("XDG_DATA_HOME", folder.c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "disk", 1);
  setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  std::filesystem::create_directories(folder + "/jov300");

  std::printf("writing the media...\n");
  WriteFlac(folder + "/long.flac", 3600);
  WriteTestDisc(folder, "disc", {{75 * 60 * 30}, {75 * 60 * 30}});
  WriteBytesTo(folder + "/a.mid", ChordSong(0, 60000));
  WriteBytesTo(folder + "/b.mid", ChordSong(100, 60000));

  if (!StartRack()) {
    std::fprintf(stderr, "ui_stall: the rack did not start\n");
    return 1;
  }
  // As the program does once its window is up.
  if (Rack.shown[RackPanel::Midi]) PrepareSequencerSynth();
  SetTimer(Rack.mainWindow, kProbeTimer, 1, Probe);
  RunLoop(500);

  double evening = 0;
  for (int round = 0; round < rounds; ++round) {
    std::printf("round %d\n", round + 1);
    double worst = 0;
    worst = std::max(worst, Step("open and play a one-hour FLAC on TAPE I", [] { Open(folder + "/long.flac"); }));
    worst = std::max(worst, Step("open and play a disc image of an hour", [] { Open(folder + "/disc.cue"); }));
    worst = std::max(worst, Step("open and play a MIDI file", [] { Open(folder + "/a.mid"); }));
    worst = std::max(worst, Step("open and play a second MIDI file", [] { Open(folder + "/b.mid"); }));
    worst = std::max(worst, Step("stop everything", [] {
                       Command(kMidiStop);
                       Command(kWaveStop);
                       Command(kCdStop);
                     }));
    std::printf("  %-40s %7.1f ms\n", "the round's longest stall", worst);
    evening = std::max(evening, worst);
  }
  std::printf("longest stall of the UI event loop: %.1f ms (a frame at 60 Hz: 16.7 ms)\n", evening);
  KillTimer(Rack.mainWindow, kProbeTimer);
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  RunLoop(200);
  std::filesystem::remove_all(folder);
  return 0;
}
