// SPDX-License-Identifier: GPL-3.0-or-later
// Track changes on the device clock, through SDL's disk output into a file:
// a player that answers each play's notice with the next play, as the CD
// player does, puts out every frame of the disc unchanged, with none
// inserted at a change and none lost; also after a NEXT, and when the next
// entry lies elsewhere on the disc.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/media/shared_engine.h"
#include "platform/profile/profile.h"
#include "tests/cdaudio/test_disc.h"
#include "tests/media/media_test_support.h"

namespace {

struct GaplessCase {
  const char* name;
  std::vector<std::string> plays;  // each sent when the one before has ended (the first at once)
  const char* next;                // sent 0.3 s into the first play, as NEXT does; may be null
  std::vector<unsigned> heard;     // the tracks heard whole, in order, from the first one's start
};

void PrintTo(const GaplessCase& c, std::ostream* os) { *os << c.name; }

std::vector<float> ReadFloats(const std::string& path) {
  std::vector<float> samples;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return samples;
  float buffer[4096];
  std::size_t got = 0;
  while ((got = std::fread(buffer, sizeof(float), 4096, file)) > 0) samples.insert(samples.end(), buffer, buffer + got);
  std::fclose(file);
  return samples;
}

// The first frame of out from which out holds want (whole frames), or npos.
std::size_t Find(const std::vector<float>& out, const std::vector<float>& want) {
  for (std::size_t at = 0; at + want.size() <= out.size(); at += 2) {
    if (std::equal(want.begin(), want.end(), out.begin() + static_cast<std::ptrdiff_t>(at))) return at;
  }
  return std::string::npos;
}

class CdGaplessTest : public ::testing::TestWithParam<GaplessCase> {
 protected:
  CdGaplessTest() {
    output_ = dir_.File("out.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
    std::string report;
    previous_ = InstallAudioEngine(AudioEngine::CreateForDevices(AudioDeviceSettings{}, &report));
    backend_ = SharedAudioEngine()->BackendName();
  }
  ~CdGaplessTest() override {
    mciSendString("close all", nullptr, 0, nullptr);
    InstallAudioEngine(previous_);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("SDL_DISKAUDIOFILE");
  }

  static void Send(const std::string& command) {
    EXPECT_EQ(mciSendString(command.c_str(), nullptr, 0, TestWindow()), 0u) << command;
  }

  ScratchDir dir_;
  NoticeRecorder notices_;
  std::string output_;
  std::string backend_;
  std::shared_ptr<AudioEngine> previous_;
};

TEST_P(CdGaplessTest, EveryFrameOfTheDiscFollowsTheOneBefore) {
  const GaplessCase& c = GetParam();
  if (backend_.find("disk") == std::string::npos) GTEST_SKIP() << "SDL's disk output did not open: " << backend_;
  // Three tracks of a second each, with tones of their own.
  const TestDisc disc = WriteTestDisc(dir_.Path(), "gapless", {{75}, {75}, {75}});
  ASSERT_TRUE(WritePrivateProfileString("Devices", "CDAudio", disc.cue.c_str(), "jov.ini"));
  Send("open cdaudio");
  Send("set cdaudio time format tmsf");

  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::seconds(8);
  std::size_t sent = 0;
  bool nextSent = c.next == nullptr;
  Send(c.plays[sent++]);
  // Polls for notices every millisecond, as the program's loop answers them.
  while (std::chrono::steady_clock::now() < deadline) {
    if (!nextSent && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(300)) {
      Send(c.next);
      nextSent = true;
    }
    for (const PostedNotice& notice : notices_.Take()) {
      if (notice.code != MCI_NOTIFY_SUCCESSFUL) continue;
      if (sent < c.plays.size()) {
        Send(c.plays[sent++]);
      } else {
        sent = c.plays.size() + 1;
      }
    }
    if (sent > c.plays.size()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(sent, c.plays.size()) << "the last play did not end";
  // The last tail sounds out, and the device writes what it was given.
  std::this_thread::sleep_for(std::chrono::milliseconds(600));
  Send("close cdaudio");

  std::vector<float> want;
  for (unsigned track : c.heard) {
    const std::vector<float> frames = disc.Frames(track, 0, 75 * 588);
    want.insert(want.end(), frames.begin(), frames.end());
  }
  const std::vector<float> out = ReadFloats(output_);
  const std::size_t at = Find(out, std::vector<float>(want.begin(), want.begin() + 2 * 588));
  ASSERT_NE(at, std::string::npos) << "the first track's start is not in the output";
  ASSERT_GE(out.size(), at + want.size());
  const std::vector<float> heard(out.begin() + static_cast<std::ptrdiff_t>(at),
                                 out.begin() + static_cast<std::ptrdiff_t>(at + want.size()));
  std::size_t first = 0;
  while (first < want.size() && heard[first] == want[first]) ++first;
  EXPECT_EQ(first, want.size()) << "the output leaves the disc at frame " << first / 2;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, CdGaplessTest,
    ::testing::Values(
        GaplessCase{"InOrder",
                    {"play cdaudio from 1:0:0 to 1:0:1 notify", "play cdaudio from 2:0:0 to 2:0:1 notify",
                     "play cdaudio from 3:0:0 to 3:0:1 notify"},
                    nullptr,
                    {1, 2, 3}},
        GaplessCase{"AfterNext",
                    {"play cdaudio from 1:0:0 to 1:0:1 notify", "play cdaudio from 3:0:0 to 3:0:1 notify"},
                    "play cdaudio from 2:0:0 to 2:0:1 notify",
                    {2, 3}},
        GaplessCase{"ToATrackElsewhere",
                    {"play cdaudio from 3:0:0 to 3:0:1 notify", "play cdaudio from 1:0:0 to 1:0:1 notify"},
                    nullptr,
                    {3, 1}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
