// stereo_probe: the stereo signals of the end-to-end tests.
//   stereo_probe make FILE.wav SECONDS   writes 16-bit stereo noise whose side
//                                        is 10.5 dB below its mid
//   stereo_probe measure FILE.raw [FROM] prints the side/mid energy ratio in dB
//                                        of the sound in raw float32 stereo
//                                        (SDL's disk output) from byte FROM on
//                                        (default 0), silence left out
#include <sndfile.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

int Make(const char* path, double seconds) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path, SFM_WRITE, &info);
  if (file == nullptr) return 1;
  std::mt19937 random(11);
  std::uniform_real_distribution<float> uniform(-0.3f, 0.3f);
  const auto frames = static_cast<std::size_t>(seconds * 44100);
  std::vector<float> samples(2 * frames);
  for (std::size_t f = 0; f < frames; ++f) {
    const float common = uniform(random);
    const float own = 0.3f * uniform(random);
    samples[2 * f] = common + own;
    samples[2 * f + 1] = common - own;
  }
  sf_writef_float(file, samples.data(), static_cast<sf_count_t>(frames));
  return sf_close(file) == 0 ? 0 : 1;
}

int Measure(const char* path, long from) {
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 1;
  // A size read while the device writes may fall inside a frame.
  constexpr long kFrameBytes = 2 * sizeof(float);
  if (std::fseek(file, from - from % kFrameBytes, SEEK_SET) != 0) {
    std::fclose(file);
    return 1;
  }
  double mid = 0, side = 0;
  std::size_t sounding = 0;
  float frame[2];
  while (std::fread(frame, sizeof frame, 1, file) == 1) {
    if (std::fabs(frame[0]) + std::fabs(frame[1]) < 1e-6f) continue;
    mid += 0.25 * (frame[0] + frame[1]) * (frame[0] + frame[1]);
    side += 0.25 * (frame[0] - frame[1]) * (frame[0] - frame[1]);
    ++sounding;
  }
  std::fclose(file);
  if (sounding < 4410 || mid <= 0) {
    std::fprintf(stderr, "stereo_probe: only %zu frames of sound in %s\n", sounding, path);
    return 1;
  }
  std::printf("%.2f\n", 10.0 * std::log10(side / mid));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "make") == 0) return Make(argv[2], std::atof(argv[3]));
  if ((argc == 3 || argc == 4) && std::strcmp(argv[1], "measure") == 0) {
    const long from = argc == 4 ? std::atol(argv[3]) : 0;
    if (from >= 0) return Measure(argv[2], from);
  }
  std::fprintf(stderr, "usage: stereo_probe make FILE.wav SECONDS | stereo_probe measure FILE.raw [FROM]\n");
  return 64;
}
