// SPDX-License-Identifier: GPL-3.0-or-later
// The engine under the load of a busy evening: two wave decks playing (one of them
// converted from 48 kHz), a recording (the new element's 11025 Hz, converted
// too) and the MIDI deck, all at once. Prints:
//
//   cpu      CPU of the whole process (every thread) per second of sound, on
//            the device clock (the null output, real time; the best of five
//            rounds, since other work on the machine only ever adds);
//   blocks   on the device clock (the null output, real time) over a span of
//            seconds during which a deck is opened again, a deck seeks and a
//            MIDI file starts (every other time a large one, started twice),
//            every few seconds: the worst time the render
//            took for one block of 512 frames, and how many took longer than
//            the 11.6 ms such a block lasts.
//
//   engine_load [seconds-of-sound] [seconds-of-device-clock]
//
// With JOV_LOAD_OUTPUT=device the device-clock span plays on the system's
// default output instead of the null one (bench/engine_stress.sh points it at
// the tests' ALSA card) and also prints how the paced ALSA output kept time.
//
// It uses only what every version of the engine offers (media control
// strings, the null output, a source of its own), so the
// same program measures the code before and after a change
// (bench/engine_before_after.sh).
#include <sndfile.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/audio_engine.h"
#include "platform/media/shared_engine.h"

#if __has_include("platform/media/frame_ring.h")
#define JOV_RENDER_RESULT bool
#define JOV_RENDER_RETURN return false
#else
#define JOV_RENDER_RESULT void
#define JOV_RENDER_RETURN return
#endif

namespace {

using Clock = std::chrono::steady_clock;

void WriteTone(const std::string& path, int rate, int channels, double seconds) {
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const auto frames = static_cast<std::size_t>(rate * seconds);
  std::vector<short> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<short>(8000 * std::sin(static_cast<double>(i / channels) * 2 * M_PI * 440 / rate));
  }
  sf_writef_short(file, samples.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
}

// A MIDI file of one track of events, at 480 ticks a quarter note.
void WriteOneTrackSong(const std::string& path, const std::vector<unsigned char>& events) {
  std::ofstream out(path, std::ios::binary);
  const unsigned char header[] = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 480 >> 8, 480 & 0xFF, 'M', 'T', 'r', 'k'};
  out.write(reinterpret_cast<const char*>(header), sizeof header);
  const std::uint32_t n = static_cast<std::uint32_t>(events.size());
  const unsigned char length[] = {static_cast<unsigned char>(n >> 24), static_cast<unsigned char>(n >> 16),
                                  static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(n)};
  out.write(reinterpret_cast<const char*>(length), 4);
  out.write(reinterpret_cast<const char*>(events.data()), static_cast<std::streamsize>(events.size()));
}

// Four channels of four-note chords, an eighth note each at 120 beats a minute.
void WriteSong(const std::string& path, int seconds) {
  std::vector<unsigned char> events;
  std::uint32_t pending = 0;
  auto put = [&](std::initializer_list<int> bytes) {
    std::vector<unsigned char> delta;
    std::uint32_t v = pending;
    delta.insert(delta.begin(), static_cast<unsigned char>(v & 0x7F));
    while ((v >>= 7) != 0) delta.insert(delta.begin(), static_cast<unsigned char>((v & 0x7F) | 0x80));
    events.insert(events.end(), delta.begin(), delta.end());
    for (int b : bytes) events.push_back(static_cast<unsigned char>(b));
    pending = 0;
  };
  const int programs[] = {0, 24, 48, 73};
  for (int ch = 0; ch < 4; ++ch) put({0xC0 | ch, programs[ch]});
  for (int step = 0; step < seconds * 4; ++step) {
    for (int ch = 0; ch < 4; ++ch)
      for (int n : {60, 64, 67, 72}) put({0x90 | ch, n + ch * 2 - 12 + (step % 4) * 2, 90});
    pending += 240;
    for (int ch = 0; ch < 4; ++ch)
      for (int n : {60, 64, 67, 72}) put({0x80 | ch, n + ch * 2 - 12 + (step % 4) * 2, 0});
  }
  put({0xFF, 0x2F, 0x00});
  WriteOneTrackSong(path, events);
}

// A chord held under 600 000 volume changes in a minute (1.9 MB): a large
// file, slow to read and to set up, as the worst case of a MIDI file starting.
void WriteDenseSong(const std::string& path) {
  std::vector<unsigned char> events = {0x00, 0x90, 60, 100, 0x00, 64, 100, 0x00, 67, 100};
  for (int i = 0; i < 60000; ++i) {
    events.insert(events.end(), {0x01, 0xB0, 7, 100});
    for (int k = 0; k < 9; ++k) events.insert(events.end(), {0x00, 7, static_cast<unsigned char>(90 + k)});
  }
  events.insert(events.end(), {0x00, 0xFF, 0x2F, 0x00});
  WriteOneTrackSong(path, events);
}

void Send(const std::string& command) {
  if (const unsigned error = mciSendString(command.c_str(), nullptr, 0, nullptr)) {
    std::fprintf(stderr, "engine_load: \"%s\" failed with %u\n", command.c_str(), error);
    std::exit(1);
  }
}

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Two sources on the engine's list, one first and one last: the time between
// them in a block is what the devices' sources took for it.
class Probe {
 public:
  class Mark final : public EngineSource {
   public:
    Mark(Probe& probe, bool start) : probe_(probe), start_(start) {}
    AudioLine Line() const override { return AudioLine::Wave; }
    JOV_RENDER_RESULT Render(float*, std::size_t) override {
      const Clock::time_point now = Clock::now();
      if (start_) {
        probe_.started_ = now;
      } else {
        const auto took = static_cast<std::uint64_t>(
            std::chrono::duration_cast<std::chrono::microseconds>(now - probe_.started_).count());
        probe_.worst_ = std::max<std::uint64_t>(probe_.worst_, took);
        if (took > 11610) probe_.late_.fetch_add(1);
        probe_.blocks_.fetch_add(1);
      }
      JOV_RENDER_RETURN;
    }

   private:
    Probe& probe_;
    bool start_;
  };

  explicit Probe(AudioEngine& engine)
      : engine_(engine), first_(std::make_shared<Mark>(*this, true)), last_(std::make_shared<Mark>(*this, false)) {
    engine_.AddSource(first_);
    engine_.AddSource(last_);
  }
  ~Probe() {
    engine_.RemoveSource(first_.get());
    engine_.RemoveSource(last_.get());
  }
  // Puts the last mark after the sources added since.
  void KeepLast() {
    engine_.RemoveSource(last_.get());
    engine_.AddSource(last_);
  }
  void Reset() {
    worst_ = 0;
    late_ = 0;
    blocks_ = 0;
  }
  std::uint64_t Worst() const { return worst_; }
  std::uint64_t Late() const { return late_; }
  std::uint64_t Blocks() const { return blocks_; }

 private:
  AudioEngine& engine_;
  std::shared_ptr<Mark> first_, last_;
  Clock::time_point started_;
  std::atomic<std::uint64_t> worst_{0}, late_{0}, blocks_{0};
};

void OpenSession(const std::filesystem::path& dir) {
  Send("open " + MciQuote((dir / "one.wav").string()) + " type waveaudio alias tape1");
  Send("open " + MciQuote((dir / "two.wav").string()) + " type waveaudio alias tape2");
  Send("open new type waveaudio alias tape3 buffer 4");
  Send("open " + MciQuote((dir / "song.mid").string()) + " type sequencer alias mymidi");
  Send("set mymidi time format milliseconds");
  Send("play tape1");
  Send("play tape2");
  Send("record tape3");
  Send("play mymidi");
}

}  // namespace

int main(int argc, char** argv) {
  const int soundSeconds = argc > 1 ? std::atoi(argv[1]) : 20;
  const int deviceSeconds = argc > 2 ? std::atoi(argv[2]) : 60;
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("jov-load-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  const double length = std::max(soundSeconds, deviceSeconds) + 10.0;
  WriteTone((dir / "one.wav").string(), 44100, 2, length);
  WriteTone((dir / "two.wav").string(), 48000, 2, length);
  WriteTone((dir / "three.wav").string(), 48000, 2, 10);
  WriteSong((dir / "song.mid").string(), static_cast<int>(length));
  WriteDenseSong((dir / "dense.mid").string());

  {
    AudioDeviceSettings settings;
    settings.nullOutput = true;
    auto engine = AudioEngine::CreateForDevices(settings, nullptr);
    auto previous = InstallAudioEngine(engine);
    OpenSession(dir);
    std::this_thread::sleep_for(std::chrono::seconds(1));  // past the start
    // Five rounds, the best one counted: other work on the machine only ever adds.
    constexpr int kRounds = 5;
    const int perRound = std::max(1, soundSeconds / kRounds);
    double best = 1e9;
    for (int round = 0; round < kRounds; ++round) {
      const double before = ProcessCpuSeconds();
      const Clock::time_point start = Clock::now();
      std::this_thread::sleep_for(std::chrono::seconds(perRound));
      const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
      best = std::min(best, (ProcessCpuSeconds() - before) / seconds);
    }
    std::printf(
        "cpu     %.2f ms per second of sound (two decks, one from 48 kHz; a recording at 11025 Hz; MIDI), "
        "best of %d rounds of %d s\n",
        best * 1000, kRounds, perRound);
    mciSendString("close all", nullptr, 0, nullptr);
    InstallAudioEngine(previous);
  }

  if (deviceSeconds > 0) {
    AudioDeviceSettings settings;
    const char* output = std::getenv("JOV_LOAD_OUTPUT");
    settings.nullOutput = output == nullptr || std::string(output) != "device";
    auto engine = AudioEngine::CreateForDevices(settings, nullptr);
    auto previous = InstallAudioEngine(engine);
    Probe probe(*engine);
    OpenSession(dir);
    probe.KeepLast();
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    probe.Reset();
    const Clock::time_point end = Clock::now() + std::chrono::seconds(deviceSeconds);
    for (int round = 0; Clock::now() < end; ++round) {
      std::this_thread::sleep_for(std::chrono::milliseconds(700));
      switch (round % 3) {
        case 0:  // a deck opened again, on another file, and played
          Send("close tape1");
          Send("open " + MciQuote((dir / (round % 2 ? "one.wav" : "three.wav")).string()) +
               " type waveaudio alias tape1");
          probe.KeepLast();
          Send("play tape1");
          break;
        case 1:  // a deck seeks and plays on from there
          Send("seek tape2 to " + std::to_string(1000 * (round % 7)));
          Send("play tape2");
          break;
        default:  // a MIDI file starts, every other time a large one
          Send("close mymidi");
          Send("open " + MciQuote((dir / (round % 2 ? "dense.mid" : "song.mid")).string()) +
               " type sequencer alias mymidi");
          Send("set mymidi time format milliseconds");
          probe.KeepLast();
          Send("play mymidi from " + std::to_string(500 * (round % 11)));
          if (round % 2) Send("play mymidi from 20000");  // and at once from elsewhere
          break;
      }
    }
    std::printf(
        "blocks  worst %.2f ms, %llu of %llu longer than a block lasts (11.6 ms), over %d s with a deck "
        "opening, a deck seeking and a MIDI file starting every 2.1 s\n",
        static_cast<double>(probe.Worst()) / 1000, static_cast<unsigned long long>(probe.Late()),
        static_cast<unsigned long long>(probe.Blocks()), deviceSeconds);
#if __has_include("platform/media/frame_ring.h")
    const AudioEngine::RenderStats stats = engine->Stats();
    std::printf("calls   worst %.2f ms for one device call of %zu frames (%.1f ms), %llu of %llu late\n",
                static_cast<double>(stats.worstNanoseconds) / 1e6, AudioEngine::kDeviceFrames,
                1000.0 * AudioEngine::kDeviceFrames / AudioEngine::kMixRate,
                static_cast<unsigned long long>(stats.lateCalls), static_cast<unsigned long long>(stats.calls));
#endif
#if __has_include("platform/media/output_pacer.h")
    std::printf("output  %s", engine->BackendName().c_str());
    if (const auto timing = engine->PacerTiming()) {
      std::printf(": %llu underruns in %llu blocks, margin %.1f ms", static_cast<unsigned long long>(timing->underruns),
                  static_cast<unsigned long long>(timing->blocks),
                  1000.0 * static_cast<double>(timing->marginFrames) / AudioEngine::kMixRate);
    }
    std::printf("\n");
#endif
    mciSendString("close all", nullptr, 0, nullptr);
    InstallAudioEngine(previous);
  }
  std::filesystem::remove_all(dir);
  return 0;
}
