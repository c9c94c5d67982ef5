// SPDX-License-Identifier: GPL-3.0-or-later
// How soon a mixer change is heard on the real audio device, and what it
// costs: a wave deck plays a tone through the system's default device while
// the WAVE level steps up and down every 100 to 200 ms, as a held volume
// button does. Prints:
//
//   output          the device the engine opened ("alsa default", ...)
//   change->heard   the longest time from a block's render to the moment the
//                   next block began to be heard (the device's own delay
//                   report): a change made right after a render is heard
//                   that late at most
//   wake-ups        context switches of the whole process per second (every
//                   thread, voluntary and involuntary)
//   cpu             CPU of the whole process per second
//   underruns       how often the device ran dry; the margin it ended with
//
//   heard           with --card only: the longest and the median time from a
//                   change to the first frame of it the device played, read
//                   off the device itself
//
//   mixer_latency [seconds] [--card | --card-sdl]
//
// Without --card it plays on the system's default device; with none (or with
// SDL_AUDIODRIVER set, which chooses SDL's output) the paced figures are not
// there and it says so. --card plays on the tests' card on the monotonic
// clock (tests/media/alsa_clock_device.cpp), which records when it played
// every frame, through ALSA's plug layer as a real card's default is;
// --card-sdl plays on the same card through SDL's ALSA output instead, for
// comparison.
#include <sndfile.h>
#include <sys/resource.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/audio_engine.h"
#include "platform/media/line_gain.h"
#include "platform/media/shared_engine.h"

namespace {

void WriteTone(const std::string& path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  const auto frames = static_cast<std::size_t>(seconds * 44100);
  std::vector<float> data(frames * 2);
  for (std::size_t i = 0; i < frames; ++i) {
    data[2 * i] = data[2 * i + 1] = 0.3f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / 44100.0));
  }
  sf_writef_float(file, data.data(), static_cast<sf_count_t>(frames));
  sf_close(file);
}

struct Usage {
  double cpu;
  double switches;
};
Usage Now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return {u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6,
          static_cast<double>(u.ru_nvcsw + u.ru_nivcsw)};
}

}  // namespace

int main(int argc, char** argv) {
  const double seconds = argc > 1 ? std::atof(argv[1]) : 20.0;
  const std::string mode = argc > 2 ? argv[2] : "";
  const bool card = mode == "--card" || mode == "--card-sdl";
  const auto dir = std::filesystem::temp_directory_path() / ("jov-latency-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  WriteTone((dir / "tone.wav").string(), seconds + 5);

  AudioDeviceSettings settings;
  const std::string played = (dir / "card.raw").string();
  if (card) {
#ifdef JOV_ALSA_CLOCK_MODULE
    std::ofstream(dir / ".asoundrc") << "pcm_type.jovclock { lib \"" JOV_ALSA_CLOCK_MODULE "\" }\n"
                                     << "pcm.jovcard { type plug slave.pcm { type jovclock file \"" << played
                                     << "\" } }\n"
                                     << "pcm.!default jovcard\n";
    setenv("HOME", dir.c_str(), 1);
    if (mode == "--card-sdl") {
      setenv("SDL_AUDIODRIVER", "alsa", 1);
    } else {
      unsetenv("SDL_AUDIODRIVER");
      settings.output = "jovcard";
    }
#else
    std::fprintf(stderr, "built without the tests' card\n");
    return 1;
#endif
  }
  std::string report;
  auto engine = AudioEngine::CreateForDevices(settings, &report);
  auto previous = InstallAudioEngine(engine);
  std::printf("output          %s\n", engine->BackendName().c_str());
  if (mciSendString(("open " + MciQuote((dir / "tone.wav").string()) + " type waveaudio alias t").c_str(), nullptr, 0,
                    nullptr) != 0 ||
      mciSendString("play t", nullptr, 0, nullptr) != 0) {
    std::fprintf(stderr, "cannot play the tone\n");
    return 1;
  }
  std::this_thread::sleep_for(std::chrono::seconds(1));  // past the start
  const auto early = engine->PacerTiming();
  const Usage before = Now();
  const auto start = std::chrono::steady_clock::now();
  int step = 0;
  std::vector<std::pair<double, float>> changes;  // when, and the gain set
  while (std::chrono::steady_clock::now() - start < std::chrono::duration<double>(seconds)) {
    const float level = (step++ % 2) ? 0.5f : 1.0f;
    changes.emplace_back(std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(),
                         level);
    SetLineGain(AudioLine::Wave, {level, level});
    std::this_thread::sleep_for(std::chrono::milliseconds(100 + (step * 37) % 100));
  }
  const double elapsed = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const Usage after = Now();
  const auto timing = engine->PacerTiming();
  mciSendString("close all", nullptr, 0, nullptr);
  InstallAudioEngine(previous);
  engine.reset();
  SetLineGain(AudioLine::Wave, {1.0f, 1.0f});
  std::vector<double> heard;
  if (card) {
    // The device's starts ("<seconds> <first frame>"), then for each change
    // the first played frame after it whose loudness is the new gain's.
    std::vector<std::pair<double, unsigned long long>> starts;
    std::ifstream index(played + ".index");
    for (std::pair<double, unsigned long long> s; index >> s.first >> s.second;) starts.push_back(s);
    std::ifstream in(played, std::ios::binary | std::ios::ate);
    std::vector<float> frames(static_cast<std::size_t>(in.tellg()) / sizeof(float));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(frames.data()), static_cast<std::streamsize>(frames.size() * sizeof(float)));
    const auto when = [&](std::size_t f) {
      auto s = starts.front();
      for (const auto& t : starts) {
        if (t.second <= f) s = t;
      }
      return s.first + static_cast<double>(f - s.second) / AudioEngine::kMixRate;
    };
    std::size_t f = starts.empty() ? frames.size() : starts.front().second;
    for (const auto& [at, gain] : changes) {
      while (f < frames.size() / 2 && when(f) < at) ++f;
      // A 10 ms window's peak tells the gain: the tone peaks at 0.3 x gain.
      for (; f + 441 < frames.size() / 2; f += 16) {
        float peak = 0;
        for (std::size_t i = f; i < f + 441; ++i) peak = std::max(peak, std::fabs(frames[2 * i]));
        if (std::fabs(peak - 0.3f * gain) < 0.02f) break;
      }
      if (f + 441 < frames.size() / 2) heard.push_back(when(f) - at);
    }
  }
  std::filesystem::remove_all(dir);

  // The stepping above wakes this thread 6 times a second; it is not the player's.
  const double ours = step / elapsed;
  std::printf("wake-ups        %.1f per second (%.1f of them the level stepping here)\n",
              (after.switches - before.switches) / elapsed, ours);
  std::printf("cpu             %.2f ms per second\n", 1000.0 * (after.cpu - before.cpu) / elapsed);
  if (!heard.empty()) {
    std::sort(heard.begin(), heard.end());
    std::printf("heard           %.1f ms at most, %.1f ms median, of %zu changes (%zu steps made)\n",
                1000 * heard.back(), 1000 * heard[heard.size() / 2], heard.size(), changes.size());
  }
  if (!timing) {
    std::printf("change->heard   not paced by us (%s)\n", report.c_str());
    return 0;
  }
  std::printf("change->heard   %.1f ms at most\n",
              std::chrono::duration<double, std::milli>(timing->changeToHeard).count());
  std::printf("blocks          %.1f per second\n", static_cast<double>(timing->blocks - early->blocks) / elapsed);
  std::printf("underruns       %llu; margin %.1f ms\n", static_cast<unsigned long long>(timing->underruns),
              1000.0 * timing->marginFrames / AudioEngine::kMixRate);
  return 0;
}
