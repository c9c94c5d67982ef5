// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer's costs: reading a large MIDI file (the open), and CPU time
// per second of sound while a dense song plays on the manual clock (the
// render thread's share). Each play iteration renders one second (44100 frames).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/audio_engine.h"
#include "platform/media/midi_file.h"
#include "platform/media/shared_engine.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

// tracks tracks of notes, each a chord of three on its own channel every eighth note, in running status.
Bytes DenseSong(unsigned tracks, unsigned chords) {
  const Bytes held = Vlq(240);
  Bytes file = Header(1, tracks, 480);
  for (unsigned t = 0; t < tracks; ++t) {
    Bytes events = {0x00, static_cast<std::uint8_t>(0xC0 | (t % 16)), static_cast<std::uint8_t>(t * 8),
                    0x00, static_cast<std::uint8_t>(0x90 | (t % 16)), 48,
                    90};
    for (unsigned c = 0; c < chords; ++c) {
      const std::uint8_t root = static_cast<std::uint8_t>(48 + (c * 5 + t) % 24);
      events.insert(events.end(), {0x00, root, 90, 0x00, static_cast<std::uint8_t>(root + 4), 90, 0x00,
                                   static_cast<std::uint8_t>(root + 7), 90});
      events.insert(events.end(), held.begin(), held.end());
      events.insert(events.end(), {root, 0, 0x00, static_cast<std::uint8_t>(root + 4), 0, 0x00,
                                   static_cast<std::uint8_t>(root + 7), 0});
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    const Bytes track = Track(events);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

void BM_ReadMidiFile(benchmark::State& state) {
  const Bytes file = DenseSong(16, static_cast<unsigned>(state.range(0)));
  for (auto _ : state) {
    MidiSong song;
    benchmark::DoNotOptimize(ReadMidiFile(file, song));
    benchmark::DoNotOptimize(MidiChaseEvents(song, song.events.size()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}
BENCHMARK(BM_ReadMidiFile)->Arg(100)->Arg(10000);

// Sixteen channels of three-note chords, every eighth note at 120 beats a minute.
void BM_PlayDenseSong(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "jov-seq-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("no scratch directory");
    return;
  }
  setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
  const std::string path = dir + "/dense.mid";
  const Bytes song = DenseSong(16, 4000);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(song.data()), static_cast<std::streamsize>(song.size()));
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
  engine->KeepRenderedOutput(false);
  InstallAudioEngine(engine);
  if (mciSendString(("open " + MciQuote(path) + " type sequencer alias mymidi").c_str(), nullptr, 0, nullptr) != 0) {
    state.SkipWithError("the sequencer did not open (no SoundFont?)");
    return;
  }
  mciSendString("play mymidi", nullptr, 0, nullptr);
  for (auto _ : state) engine->RenderFrames(AudioEngine::kMixRate);
  mciSendString("close mymidi", nullptr, 0, nullptr);
  InstallAudioEngine(nullptr);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PlayDenseSong)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
