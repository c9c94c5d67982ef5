// SPDX-License-Identifier: GPL-3.0-or-later
// The synthesizer's CPU per second of music for a 16-channel General MIDI
// song, as the MIDI deck plays it (the sequencer device on the engine's
// manual clock, the mix included), beside FluidSynth's own fast render of
// the same file with the same SoundFont and settings. Each iteration renders
// one second; the two CPU times per iteration are the figures to compare.
#include <benchmark/benchmark.h>
#include <fluidsynth.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/audio_engine.h"
#include "platform/media/sequencer_soundfont.h"
#include "platform/media/shared_engine.h"
#include "tests/sequencer/midi_bytes.h"

namespace {

constexpr int kRate = 44100;
constexpr double kGain = 0.4;  // the sequencer's own gain

// Sixteen tracks, one per channel, each its own instrument (channel 10 the
// drums): two-note chords every eighth note at 120 beats a minute, with a
// pitch bend and a controller now and then, for a minute.
Bytes SixteenChannelSong() {
  const Bytes held = Vlq(230);
  const Bytes gap = Vlq(10);
  Bytes file = Header(1, 16, 480);
  for (unsigned channel = 0; channel < 16; ++channel) {
    const auto status = [channel](unsigned kind) { return static_cast<std::uint8_t>(kind | channel); };
    Bytes events = {0x00, status(0xC0), static_cast<std::uint8_t>(channel * 8 % 128)};
    for (unsigned eighth = 0; eighth < 120; ++eighth) {
      const auto root =
          static_cast<std::uint8_t>(channel == 9 ? 35 + eighth % 12 : 40 + (eighth * 7 + channel * 3) % 36);
      events.insert(events.end(),
                    {0x00, status(0x90), root, 80, 0x00, status(0x90), static_cast<std::uint8_t>(root + 4), 70});
      if (eighth % 8 == 4) events.insert(events.end(), {0x00, status(0xE0), 0x00, 0x50});
      if (eighth % 16 == 0)
        events.insert(events.end(), {0x00, status(0xB0), 11, static_cast<std::uint8_t>(80 + eighth % 40)});
      events.insert(events.end(), held.begin(), held.end());
      events.insert(events.end(), {status(0x80), root, 0, 0x00, status(0x80), static_cast<std::uint8_t>(root + 4), 0});
      events.insert(events.end(), gap.begin(), gap.end());
      events.insert(events.end(), {status(0xE0), 0x00, 0x40});
    }
    events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
    const Bytes track = Track(events);
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

struct Scratch {
  std::string dir;
  std::string song;
  Scratch() {
    dir = (std::filesystem::temp_directory_path() / "jov-midi-bench-XXXXXX").string();
    if (mkdtemp(dir.data()) == nullptr) return;
    setenv("XDG_CONFIG_HOME", (dir + "/config").c_str(), 1);
    song = dir + "/sixteen.mid";
    const Bytes bytes = SixteenChannelSong();
    std::ofstream(song, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  ~Scratch() {
    if (!dir.empty()) std::filesystem::remove_all(dir);
  }
};

void BM_DeckSynthesizer(benchmark::State& state) {
  Scratch scratch;
  std::shared_ptr<AudioEngine> engine = AudioEngine::CreateManual();
  engine->KeepRenderedOutput(false);
  InstallAudioEngine(engine);
  if (mciSendString(("open " + MciQuote(scratch.song) + " type sequencer alias mymidi").c_str(), nullptr, 0, nullptr) !=
      0) {
    state.SkipWithError("the sequencer did not open (no SoundFont?)");
    InstallAudioEngine(nullptr);
    return;
  }
  mciSendString("play mymidi", nullptr, 0, nullptr);
  for (auto _ : state) engine->RenderFrames(kRate);
  mciSendString("close mymidi", nullptr, 0, nullptr);
  InstallAudioEngine(nullptr);
}
BENCHMARK(BM_DeckSynthesizer)->Unit(benchmark::kMillisecond)->Iterations(40);

// What "fluidsynth -F" does: the file renderer in blocks of its period size.
void BM_FluidSynthFastRender(benchmark::State& state) {
  Scratch scratch;
  const std::vector<std::string> fonts = SoundFontCandidates();
  for (int level = 0; level < LAST_LOG_LEVEL; ++level) fluid_set_log_function(level, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kRate);
  fluid_settings_setnum(settings, "synth.gain", kGain);
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setstr(settings, "audio.file.name", "/dev/null");
  fluid_settings_setstr(settings, "audio.file.type", "raw");
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fonts.empty() || fluid_synth_sfload(synth, fonts.front().c_str(), 1) == FLUID_FAILED) {
    state.SkipWithError("no SoundFont loads");
  } else {
    fluid_player_t* player = new_fluid_player(synth);
    fluid_player_add(player, scratch.song.c_str());
    fluid_player_play(player);
    fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth);
    int period = 64;
    fluid_settings_getint(settings, "audio.period-size", &period);
    for (auto _ : state) {
      for (int frames = 0; frames < kRate; frames += period) fluid_file_renderer_process_block(renderer);
    }
    delete_fluid_file_renderer(renderer);
    delete_fluid_player(player);
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);
}
BENCHMARK(BM_FluidSynthFastRender)->Unit(benchmark::kMillisecond)->Iterations(40);

}  // namespace

BENCHMARK_MAIN();
