// The end-to-end CD test's helper: writes the disc image the program plays
// and tells which track's tone sounds in the program's recorded output.
//   cd_e2e_tool disc <folder>            writes <folder>/tones.cue and .bin
//   cd_e2e_tool frames <raw>             the frames the output holds so far
//   cd_e2e_tool tone <raw> <first> <n>   the track sounding in frames [first, first + n)
//   cd_e2e_tool tracks <raw> <first>     the tracks heard from frame first on, in order,
//                                        each run of 0.2 s or more counted once
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cd/tone_track.h"
#include "tests/cdaudio/test_disc.h"

namespace {

constexpr std::size_t kFrameBytes = 2 * sizeof(float);

std::size_t FramesIn(const char* path) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  std::fseek(file, 0, SEEK_END);
  const long size = std::ftell(file);
  std::fclose(file);
  return size < 0 ? 0 : static_cast<std::size_t>(size) / kFrameBytes;
}

std::vector<float> Read(const char* path, std::size_t first, std::size_t count) {
  std::vector<float> samples(count * 2, 0.0f);
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return {};
  std::fseek(file, static_cast<long>(first * kFrameBytes), SEEK_SET);
  const std::size_t got = std::fread(samples.data(), kFrameBytes, count, file);
  std::fclose(file);
  samples.resize(got * 2);
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "disc" && argc == 3) {
    // Three tracks of four seconds: 441, 882 and 1323 Hz.
    WriteTestDisc(argv[2], "tones", {{300}, {300}, {300}});
    return 0;
  }
  if (what == "frames" && argc == 3) {
    std::printf("%zu\n", FramesIn(argv[2]));
    return 0;
  }
  if (what == "tone" && argc == 5) {
    const std::size_t count = std::strtoull(argv[4], nullptr, 10);
    const std::vector<float> samples = Read(argv[2], std::strtoull(argv[3], nullptr, 10), count);
    std::printf("%d\n", ToneTrack(samples, 0, samples.size() / 2));
    return 0;
  }
  if (what == "tracks" && argc == 4) {
    const std::size_t first = std::strtoull(argv[3], nullptr, 10);
    const std::size_t total = FramesIn(argv[2]);
    const std::vector<float> samples = Read(argv[2], first, total > first ? total - first : 0);
    constexpr std::size_t kWindow = 2205;  // 50 ms
    int last = 0;
    int run = 0;
    std::string heard;
    for (std::size_t at = 0; at + kWindow <= samples.size() / 2; at += kWindow) {
      const int track = ToneTrack(samples, at, kWindow);
      run = track == last ? run + 1 : 1;
      last = track;
      if (run == 4 && track != 0) heard += std::to_string(track) + " ";
    }
    std::printf("%s\n", heard.c_str());
    return 0;
  }
  std::fprintf(stderr, "usage: cd_e2e_tool disc <folder> | frames <raw> | tone <raw> <first> <n> | tracks <raw> <first>\n");
  return 2;
}
