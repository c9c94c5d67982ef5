// SPDX-License-Identifier: GPL-3.0-or-later
// The sounds jov300-e2e-sound makes: tone and noise files, a tone as SDL's
// disk input, a disc image of tones.
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/cdaudio/test_disc.h"
#include "tests/e2e/e2e_sound.h"

namespace {

// Writes interleaved float samples as a sound file of the format info names.
int WriteSound(const char* path, SF_INFO info, const std::vector<float>& samples) {
  // In write mode libsndfile takes rate, channels and format from info, so the caller must have
  // set all three. A combination it cannot write makes the open fail here, with the reason in
  // sf_strerror.
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (file == nullptr) {
    std::fprintf(stderr, "cannot write %s: %s\n", path, sf_strerror(nullptr));
    return 1;
  }
  const auto frames = static_cast<sf_count_t>(samples.size() / static_cast<std::size_t>(info.channels));
  const bool written = sf_writef_float(file, samples.data(), frames) == frames;
  // The file is closed even after a short write, and closing comes first in the test because it
  // finishes the file and can fail itself.
  if (sf_close(file) != 0 || !written) {
    std::fprintf(stderr, "cannot write all of %s\n", path);
    return 1;
  }
  return 0;
}

// The phase comes from the frame number, not a running sum, so rounding errors do not add up. At
// 441 Hz and 44100 Hz a period is 100 frames: frame 25 gives 0.5, frame 75 gives -0.5.
float HalfScaleSine(double freq, std::size_t frame, double rate) {
  return static_cast<float>(0.5 * std::sin(2 * M_PI * freq * static_cast<double>(frame) / rate));
}

}  // namespace

int WriteTone(char** args, int count) {
  const char* path = args[0];
  const double freq = std::atof(args[1]);
  const double seconds = std::atof(args[2]);
  const int rate = count > 3 ? std::atoi(args[3]) : 44100;
  const int channels = count > 4 ? std::atoi(args[4]) : 2;
  const std::string name = path;
  // The match is case-sensitive, and a name without a dot is taken whole (npos + 1 is 0); whatever
  // is neither "flac" nor "ogg" becomes WAV.
  const std::string ext = name.substr(name.find_last_of('.') + 1);
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = ext == "flac"  ? SF_FORMAT_FLAC | SF_FORMAT_PCM_16
                : ext == "ogg" ? SF_FORMAT_OGG | SF_FORMAT_VORBIS
                               : SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> samples(frames * static_cast<std::size_t>(channels));
  for (std::size_t f = 0; f < frames; ++f) {
    const float v = HalfScaleSine(freq, f, rate);
    for (int c = 0; c < channels; ++c) {
      // Every channel gets the same value, so the tone has no side signal.
      samples[f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)] = v;
    }
  }
  return WriteSound(path, info, samples);
}

int WriteRaw(char** args, int) {
  const double freq = std::atof(args[1]);
  const auto frames = static_cast<std::size_t>(std::atof(args[2]) * kOutputRate);
  std::ofstream out(args[0], std::ios::binary);
  for (std::size_t f = 0; f < frames; ++f) {
    const float v = HalfScaleSine(freq, f, kOutputRate);
    const float frame[2] = {v, v};
    out.write(reinterpret_cast<const char*>(frame), sizeof frame);
  }
  return out ? 0 : 1;
}

int WriteNoise(char** args, int) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  // A fixed seed: the same noise in every run.
  std::mt19937 random(11);
  std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
  const auto frames = static_cast<std::size_t>(std::atof(args[1]) * 44100);
  std::vector<float> samples(2 * frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const float common = uniform(random);
    // Half the sum of the channels is common and half their difference is own, so side/mid is 0.3
    // in amplitude: 20 log10(0.3) = -10.5 dB. The peak stays within 0.3 + 0.09 = 0.39, clear of
    // clipping.
    const float own = 0.3f * uniform(random);
    samples[2 * f] = common + own;
    samples[2 * f + 1] = common - own;
  }
  return WriteSound(args[0], info, samples);
}

int WriteDisc(char** args, int) {
  // 300 sectors are four seconds.
  WriteTestDisc(args[0], "tones", {{300}, {300}, {300}});
  return 0;
}
