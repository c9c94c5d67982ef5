// SPDX-License-Identifier: GPL-3.0-or-later
// Cost of profile reads and writes. Every paint reads the logo key of the
// settings file, so a read of an unchanged file must stay far below a
// millisecond; the disc title file grows with every disc named.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <benchmark/benchmark.h>
#include <unistd.h>

#include "platform/core/config_dir.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_cache.h"
#include "platform/profile/profile_text.h"

namespace {

std::string SettingsText() {
  return "[OEM Option]\r\nHaveQSound=NO\r\nHave3DSound=NO\r\nHaveKSound=NO\r\nOEMLOGO=DORVEX\r\n\r\n"
         "[Resource]\r\nSB16Base=220\r\n\r\n[Temp]\r\nSB16BaseHex=0x220\r\n\r\n"
         "[QSound]\r\nQSoundMode=0\r\n\r\n[KSound]\r\nKSoundControl=2\r\nTurnKSound=OFF\r\n"
         "KSoundMode=0\r\nKSoundOn=3\r\nKSoundOff=0\r\n\r\n"
         "[Rack]\r\nCDAudioOn=YES\r\nWaveOn=YES\r\nMidiOn=YES\r\nSampRate=22050\r\nSampSize=16\r\n"
         "Channels=2\r\n";
}

// A disc title file of `discs` named discs of 14 tracks each.
std::string TitleText(int discs) {
  std::string text;
  for (int d = 0; d < discs; ++d) {
    text += "[12-" + std::to_string(4000 + d) + "-0412-0355]\r\nTRACKS=14\r\nTITLE=Disc number " + std::to_string(d) +
            "\r\n";
    for (int t = 1; t <= 14; ++t) {
      text += "TRACK" + std::string(t < 10 ? "0" : "") + std::to_string(t) + "=Track " + std::to_string(t) +
              " of a long evening\r\n";
    }
    text += "LENGTH=24\r\nLIST= 3 5 2 9\r\n\r\n";
  }
  return text;
}

// A configuration directory of its own, holding the two files.
struct BenchFiles {
  BenchFiles() {
    char pattern[] = "/tmp/jov-profile-bench-XXXXXX";
    root = ::mkdtemp(pattern);
    ::setenv("XDG_CONFIG_HOME", root.c_str(), 1);
    std::filesystem::create_directories(ConfigDirectory());
    std::ofstream(ConfigDirectory() + "/jov.ini", std::ios::binary) << SettingsText();
    std::ofstream(ConfigDirectory() + "/jovrack.ini", std::ios::binary) << TitleText(500);
    // Files changed moments ago are re-read at every use; wait until they
    // count as settled, as the program's files are between two saves.
    std::this_thread::sleep_for(std::chrono::nanoseconds(ProfileCache::kSettleNanoseconds) +
                                std::chrono::milliseconds(200));
  }
  ~BenchFiles() {
    std::error_code ec;
    std::filesystem::remove_all(root, ec);
  }
  std::string root;
};

BenchFiles& Files() {
  static BenchFiles files;
  return files;
}

void BM_ReadSettledString(benchmark::State& state) {
  Files();
  char buffer[128];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GetPrivateProfileString("OEM Option", "OEMLOGO", "DORVEX", buffer, sizeof buffer, "jov.ini"));
  }
}
BENCHMARK(BM_ReadSettledString);

void BM_ReadSettledInt(benchmark::State& state) {
  Files();
  for (auto _ : state) {
    benchmark::DoNotOptimize(GetPrivateProfileInt("Temp", "SB16BaseHex", 544, "jov.ini"));
  }
}
BENCHMARK(BM_ReadSettledInt);

void BM_ReadTitleOfLastDisc(benchmark::State& state) {
  Files();
  char buffer[128];
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        GetPrivateProfileString("12-4499-0412-0355", "TRACK14", "", buffer, sizeof buffer, "jovrack.ini"));
  }
}
BENCHMARK(BM_ReadTitleOfLastDisc);

// The cost of a read of a file that changed just now: it is read and parsed whole.
void BM_ParseSettingsFile(benchmark::State& state) {
  const std::string text = SettingsText();
  for (auto _ : state) benchmark::DoNotOptimize(ParseProfileText(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseSettingsFile);

void BM_ParseTitleFile(benchmark::State& state) {
  const std::string text = TitleText(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(ParseProfileText(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseTitleFile)->Arg(10)->Arg(500);

// A write reads, edits and atomically replaces the file, with an fsync.
void BM_WriteSettingsKey(benchmark::State& state) {
  Files();
  int n = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        WritePrivateProfileString("QSound", "QSoundMode", std::to_string(n++ % 5).c_str(), "jov.ini"));
  }
}
BENCHMARK(BM_WriteSettingsKey)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
