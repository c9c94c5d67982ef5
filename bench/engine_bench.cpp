// SPDX-License-Identifier: GPL-3.0-or-later
// CPU time of the engine per second of sound: two wave elements playing and
// one recording, on the manual clock, so the measure is the engine's work
// alone. Each iteration renders one second (44100 frames), so the CPU time per
// iteration is the CPU time per second of sound.
#include <benchmark/benchmark.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/audio_engine.h"
#include "platform/media/shared_engine.h"

namespace {

// The sine runs over the sample index, not the frame index, so the two channels of a stereo file
// take alternate points of one curve. At 44100 Hz, 2 channels and 3.0 seconds this makes 132300
// frames, or 264600 samples.
std::string WriteTone(const std::string& path, int rate, int channels, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<short> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i) * 0.01));
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
  return path;
}

// Returns the MCI error code, where 0 means success; the opens below are tested against it.
unsigned Send(const std::string& command) { return mciSendString(command.c_str(), nullptr, 0, nullptr); }

// tape1 and tape2 play files of playRate; tape3 records at recordRate.
void TwoPlayingOneRecording(benchmark::State& state, int playRate, unsigned recordRate) {
  // The process id in the name keeps two runs at the same time out of each other's files.
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("jov-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  auto engine = AudioEngine::CreateManual();
  // Nothing here takes the rendered sound back, so the engine need not hold on to it.
  engine->KeepRenderedOutput(false);
  auto previous = InstallAudioEngine(engine);
  const std::string one = WriteTone((dir / "one.wav").string(), playRate, 2, 3.0);
  const std::string two = WriteTone((dir / "two.wav").string(), playRate, 1, 3.0);
  if (Send("open " + MciQuote(one) + " type waveaudio alias tape1") != 0 ||
      Send("open " + MciQuote(two) + " type waveaudio alias tape2") != 0 ||
      Send("open new type waveaudio alias tape3 buffer 4") != 0) {
    state.SkipWithError("cannot open the elements");
    return;
  }
  MciWaveSetParms parms;
  parms.channels = 2;
  parms.samplesPerSec = recordRate;
  parms.bitsPerSample = 16;
  // Two channels of 16 bits make 4 bytes a frame; at 11025 Hz that gives 44100 bytes per second
  // below.
  parms.blockAlign = 4;
  parms.avgBytesPerSec = 4 * recordRate;
  mciSendCommand(mciGetDeviceID("tape3"), MCI_SET,
                 MCI_WAVE_SET_CHANNELS | MCI_WAVE_SET_SAMPLESPERSEC | MCI_WAVE_SET_BITSPERSAMPLE |
                     MCI_WAVE_SET_BLOCKALIGN | MCI_WAVE_SET_AVGBYTESPERSEC,
                 &parms);
  Send("record tape3");
  std::vector<float> capture(AudioEngine::kMixRate * 2);
  for (std::size_t i = 0; i < capture.size(); ++i) capture[i] = 0.25f * std::sin(static_cast<double>(i) * 0.003);

  for (auto _ : state) {
    // Only the rendering is timed. Each iteration restarts both tapes from 0, so the one second
    // rendered stays within their three-second files, and injects one second of stereo capture for
    // tape3 to record.
    state.PauseTiming();
    Send("play tape1 from 0");
    Send("play tape2 from 0");
    engine->InjectCapture(capture.data(), AudioEngine::kMixRate);
    state.ResumeTiming();
    engine->RenderFrames(AudioEngine::kMixRate);
  }

  // The elements are closed while their engine is still installed and before their files are
  // deleted.
  Send("close all");
  InstallAudioEngine(previous);
  std::filesystem::remove_all(dir);
}

void BM_TwoPlayOneRecordSameRate(benchmark::State& state) { TwoPlayingOneRecording(state, 44100, 44100); }
// Both rates differ from the 44100 Hz mix, so playing and recording each need a conversion.
void BM_TwoPlayOneRecordConverted(benchmark::State& state) { TwoPlayingOneRecording(state, 22050, 11025); }

BENCHMARK(BM_TwoPlayOneRecordSameRate)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TwoPlayOneRecordConverted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
