// SPDX-License-Identifier: GPL-3.0-or-later
// A recording element's takes through the recovery tap: the file follows the
// element over several takes, is there until the sound is saved or given up,
// and a disk that stops taking it fails the take instead of leaving it unguarded.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/media/recovery_tap.h"
#include "tests/media/media_test_support.h"

namespace {

namespace fs = std::filesystem;

const WaveFormat kStereo16{2, 44100, SampleEncoding::Signed16};

std::vector<std::int16_t> Block(std::size_t frames, int start) {
  std::vector<std::int16_t> samples(frames * 2);
  // Samples are interleaved for two channels, so frame n starts at index 2 * n. The tests use this
  // when they pass part of a block.
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<std::int16_t>(start + 3 * i);
  return samples;
}

std::vector<float> AsFloat(const std::vector<std::int16_t>& samples) {
  std::vector<float> out;
  for (std::int16_t s : samples) out.push_back(static_cast<float>(s) / 32768.0f);
  return out;
}

TEST(RecoveryTapTest, TheFileFollowsEveryTakeUntilTheSoundIsSavedOrGivenUp) {
  ScratchDir dir;
  RecoveryTap tap(dir.File("data"));
  RecordedWaveElement element(kStereo16);
  // No file exists until a take begins, and an empty path says so.
  EXPECT_EQ(tap.Path(), "");
  tap.Began(element, 0);
  const std::string path = tap.Path();
  ASSERT_FALSE(path.empty()) << tap.Problem();
  const std::vector<std::int16_t> first = Block(2000, 10);
  ASSERT_TRUE(tap.Stored(0, first.data(), 1000));
  // Half the take is stored and the take is still running, so only the tick can be relied on to
  // bring the file up to date.
  tap.Tick();
  EXPECT_EQ(ReadSoundFile(path).samples.size(), 2000u) << "flushed at the tick";
  // The first argument counts frames, the pointer moves by samples: frame 1000 starts at sample
  // 2000.
  ASSERT_TRUE(tap.Stored(1000, first.data() + 2000, 1000));
  tap.Ended(2000);
  EXPECT_EQ(ReadSoundFile(path).samples, AsFloat(first));
  // A second take over the start of the first: one file, as the element holds it.
  const std::vector<std::int16_t> second = Block(500, -900);
  tap.Began(element, 0);
  EXPECT_EQ(tap.Path(), path);
  ASSERT_TRUE(tap.Stored(0, second.data(), 500));
  // The length given is that of the whole sound, not of this take, which stored only 500 frames.
  // Frames 500 to 1999 of the first take must stay in the file.
  tap.Ended(2000);
  std::vector<std::int16_t> both = first;
  std::copy(second.begin(), second.end(), both.begin());
  EXPECT_EQ(ReadSoundFile(path).samples, AsFloat(both));
  tap.Discard();
  EXPECT_FALSE(fs::exists(path));
  EXPECT_EQ(tap.Path(), "");
  tap.Began(element, 0);
  EXPECT_NE(tap.Path(), path) << "a take after a save has a file of its own";
  tap.Discard();
}

TEST(RecoveryTapTest, AnElementOfAnotherFormatGetsAFileOfItsFormat) {
  ScratchDir dir;
  RecoveryTap tap(dir.File("data"));
  RecordedWaveElement stereo(kStereo16);
  tap.Began(stereo, 0);
  // The take ends without a frame stored, so the file it leaves behind has nothing worth keeping.
  tap.Ended(0);
  const std::string first = tap.Path();
  RecordedWaveElement mono(WaveFormat{1, 22050, SampleEncoding::Unsigned8});
  // A file holds one format, so a take in another format needs a new one. The empty file of the
  // first element goes away at the same time.
  tap.Began(mono, 0);
  EXPECT_FALSE(fs::exists(first)) << "it held no sound";
  EXPECT_NE(tap.Path().find("unsaved-22050-8-1-"), std::string::npos) << tap.Path();
  tap.Discard();
}

TEST(RecoveryTapTest, AFullDiskFailsTheTakeAndKeepsWhatWasWritten) {
  ScratchDir dir;
  RecoveryTap tap(dir.File("data"));
  RecordedWaveElement element(kStereo16);
  tap.Began(element, 0);
  const std::vector<std::int16_t> block = Block(4096, 0);
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Writing past the file size limit raises SIGXFSZ, which ends the process by default. With the
  // signal ignored the write fails with an error instead, much as on a full disk.
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  // Only the soft limit is lowered. The hard limit stays as it was, so the process may raise the
  // soft one again afterwards.
  small.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  int taken = 0;
  while (taken < 100 && tap.Stored(static_cast<std::uint64_t>(taken) * 4096, block.data(), 4096)) ++taken;
  tap.Tick();
  // The limit and the handler are put back before the checks, so that they do not affect what the
  // test program writes later.
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  // Three blocks and the header take 49196 bytes. A fourth would need 65580, which is 44 more than
  // the limit of 65536.
  EXPECT_EQ(taken, 3) << "64 KiB hold three blocks of 16 KiB and the header";
  EXPECT_FALSE(tap.Problem().empty());
  // The limit is lifted by now and this frame lies within the part already written, so the refusal
  // comes from the earlier failure, which the tap remembers.
  EXPECT_FALSE(tap.Stored(0, block.data(), 1)) << "failed for the rest of the take";
}

// With no file to be had, the take records unguarded rather than not at all;
// the reason is kept for the deck to tell, and a later take tries again.
TEST(RecoveryTapTest, AFolderThatCannotBeMadeLeavesTheTakeUnguarded) {
  ScratchDir dir;
  fs::create_directories(dir.File("x"));
  std::ofstream(dir.File("x/plain")) << "a file";
  RecoveryTap tap(dir.File("x/plain/data"));
  RecordedWaveElement element(kStereo16);
  tap.Prepare(element.Format());
  tap.Began(element, 0);
  const std::vector<std::int16_t> block = Block(10, 0);
  EXPECT_TRUE(tap.Stored(0, block.data(), 10));
  tap.Tick();
  EXPECT_TRUE(tap.Stored(10, block.data(), 10));
  EXPECT_EQ(tap.Path(), "");
  EXPECT_NE(tap.Problem().find("x/plain/data"), std::string::npos) << tap.Problem();
  fs::remove(dir.File("x/plain"));
  tap.Began(element, 0);
  EXPECT_FALSE(tap.Path().empty()) << "the folder can be made now";
  EXPECT_EQ(tap.Problem(), "");
  tap.Discard();
}

}  // namespace
