// SPDX-License-Identifier: GPL-3.0-or-later
// A recording's recovery file as the waveaudio device keeps it, on the manual
// clock with an injected signal: it holds the take within a second of it
// being recorded, follows a second take, goes with a save or a close and
// stays when the program dies or ends with the device open; a disk that
// stops taking it ends the take.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/config_dir.h"
#include "platform/core/messages.h"
#include "platform/mci/mci_interpreter.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/recovery_file.h"
#include "tests/mci/mci_fixture.h"

namespace {

namespace fs = std::filesystem;

class RecoveryTest : public MciTest {
 protected:
  void SetUp() override {
    Reply("open new type waveaudio alias tape2 buffer 4");
    Reply("set tape2 channels 2 samplespersec 44100 bitspersample 16");
  }

  // The recovery files in the data folder.
  static std::vector<std::string> RecoveryFiles() {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(DataDirectory(), ec)) {
      if (entry.path().filename().string().rfind("unsaved-", 0) == 0) files.push_back(entry.path().string());
    }
    return files;
  }

  // What a crash now would leave: the file copied as it lies, then recovered.
  static std::vector<float> RecoveredNow(const std::string& path) {
    const std::string crash = DataDirectory() + "/../crash";
    fs::remove_all(crash);
    fs::create_directories(crash);
    fs::copy_file(path, crash + "/" + fs::path(path).filename().string());
    const std::vector<std::string> made = RecoverTakes(crash);
    return made.size() == 1 ? ReadSoundFile(made[0]).samples : std::vector<float>{};
  }

  // Waits (real time) until a crash would leave the frames given.
  static bool HoldsWithin(const std::string& path, const std::vector<float>& expected,
                          std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (RecoveredNow(path) == expected) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return RecoveredNow(path) == expected;
  }

  void Capture(const std::vector<float>& signal) {
    engine->InjectCapture(signal.data(), signal.size() / 2);
    engine->RenderFrames(signal.size() / 2);
  }
};

TEST_F(RecoveryTest, ARunningTakeIsOnDiskWithinASecond) {
  EXPECT_TRUE(RecoveryFiles().empty()) << "nothing before a recording";
  Reply("record tape2");
  const std::vector<float> signal = SixteenBitRamp(2 * 44100, 2, -9000, 7);
  Capture(signal);
  const std::vector<std::string> files = RecoveryFiles();
  ASSERT_EQ(files.size(), 1u);
  // Still recording: a crash a second later leaves all that was recorded.
  EXPECT_TRUE(HoldsWithin(files[0], signal, std::chrono::milliseconds(1100)));
  EXPECT_EQ(Reply("status tape2 mode"), "recording");
  Reply("stop tape2");
}

TEST_F(RecoveryTest, TheFileFollowsTakesUntilASaveOrACloseAndStaysOtherwise) {
  Reply("record tape2");
  const std::vector<float> first = SixteenBitRamp(22050, 2, 5, 3);
  Capture(first);
  Reply("stop tape2");
  Reply("seek tape2 to start");
  const std::string path = RecoveryFiles().at(0);
  EXPECT_TRUE(HoldsWithin(path, first, std::chrono::milliseconds(1100))) << "kept after the stop: still unsaved";
  Reply("record tape2");
  const std::vector<float> second = SixteenBitRamp(11025, 2, -700, 11);
  Capture(second);
  Reply("stop tape2");
  std::vector<float> both = first;
  std::copy(second.begin(), second.end(), both.begin());
  EXPECT_EQ(RecoveryFiles(), std::vector<std::string>{path}) << "one file for the element";
  EXPECT_TRUE(HoldsWithin(path, both, std::chrono::milliseconds(1100)));

  // A save during a recording keeps the file for what follows; a save after it removes it.
  Reply("record tape2");
  Capture(SixteenBitRamp(4410, 2));
  Reply("save tape2 " + MciQuote(dir.File("while.wav")));
  EXPECT_EQ(RecoveryFiles().size(), 1u);
  Reply("stop tape2");
  Reply("save tape2 " + MciQuote(dir.File("after.wav")));
  EXPECT_TRUE(RecoveryFiles().empty());

  // Closed unsaved (the user said No), it goes too.
  Reply("record tape2");
  Capture(SixteenBitRamp(4410, 2));
  Reply("stop tape2");
  EXPECT_EQ(RecoveryFiles().size(), 1u);
  Reply("close tape2");
  EXPECT_TRUE(RecoveryFiles().empty());
}

// A program that ends with the device still open (the session ended during a
// take) leaves its take as a program that died would; one it closed does not.
TEST_F(RecoveryTest, ADeviceLeftOpenAtTheEndKeepsItsTake) {
  for (bool closed : {true, false}) {
    {
      MciInterpreter program;
      ASSERT_EQ(program.SendString("open new type waveaudio alias last buffer 4", nullptr, 0, nullptr), 0u);
      ASSERT_EQ(program.SendString("set last channels 2 samplespersec 44100 bitspersample 16", nullptr, 0, nullptr),
                0u);
      ASSERT_EQ(program.SendString("record last", nullptr, 0, nullptr), 0u);
      Capture(SixteenBitRamp(4410, 2, 100, 3));
      if (closed) {
        ASSERT_EQ(program.SendString("close last", nullptr, 0, nullptr), 0u);
      }
    }
    // tape2 of the fixture holds no take: every file is the one just made.
    const std::vector<std::string> files = RecoveryFiles();
    ASSERT_EQ(files.size(), closed ? 0u : 1u) << closed;
    if (!closed) {
      EXPECT_EQ(RecoveredNow(files[0]), SixteenBitRamp(4410, 2, 100, 3));
    }
  }
}

TEST_F(RecoveryTest, ASaveWhileARecordingIsPausedKeepsTheFileForWhatFollows) {
  Reply("record tape2 notify", TestWindow());
  const std::vector<float> first = SixteenBitRamp(4410, 2, 3, 5);
  Capture(first);
  Reply("pause tape2");
  Reply("save tape2 " + MciQuote(dir.File("paused.wav")));
  Reply("resume tape2");
  const std::vector<float> second = SixteenBitRamp(4410, 2, -3000, 5);
  Capture(second);
  EXPECT_EQ(Reply("status tape2 mode"), "recording") << "the take goes on";
  Reply("stop tape2");
  std::vector<float> both = first;
  both.insert(both.end(), second.begin(), second.end());
  ASSERT_EQ(RecoveryFiles().size(), 1u);
  EXPECT_TRUE(HoldsWithin(RecoveryFiles()[0], both, std::chrono::milliseconds(1100)));
}

TEST_F(RecoveryTest, AFullDiskEndsTheTakeWithWhatItHas) {
  Reply("record tape2 notify", TestWindow());
  Capture(SixteenBitRamp(4410, 2));
  struct rlimit saved {};
  getrlimit(RLIMIT_FSIZE, &saved);
  void (*oldHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = saved;
  small.rlim_cur = 256 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // Two seconds of sound do not fit in 256 KiB: the writer fails, the render sees it.
  const std::vector<float> more = SixteenBitRamp(2 * 44100, 2, 1, 1);
  engine->InjectCapture(more.data(), 2 * 44100);
  std::vector<PostedNotice> posted;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (posted.empty() && std::chrono::steady_clock::now() < deadline) {
    engine->RenderFrames(2205);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    posted = notices.Take();
  }
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_FAILURE);
  EXPECT_EQ(Reply("status tape2 mode"), "stopped");
  EXPECT_GE(std::stoi(Reply("status tape2 length")), 100) << "what was recorded stays";
  // The take can still be saved whole elsewhere.
  Reply("save tape2 " + MciQuote(dir.File("kept.wav")));
  EXPECT_GE(ReadSoundFile(dir.File("kept.wav")).samples.size(), 4410u * 2);
}

// A data folder that cannot be written (a file in its place, or read-only)
// costs the take its recovery file, not the take: it records, says it has no
// file, ends with success and saves whole.
TEST_F(RecoveryTest, ATakeRecordsWithoutAFileWhereTheFolderCannotBeWritten) {
  for (const bool fileInItsPlace : {true, false}) {
    SCOPED_TRACE(fileInItsPlace ? "a file in its place" : "read-only");
    Reply("close tape2");
    fs::remove_all(DataDirectory());
    fs::create_directories(fs::path(DataDirectory()).parent_path());
    if (fileInItsPlace) {
      std::ofstream(DataDirectory()) << "not a folder";
    } else {
      fs::create_directories(DataDirectory());
      fs::permissions(DataDirectory(), fs::perms::owner_read | fs::perms::owner_exec);
    }
    Reply("open new type waveaudio alias tape2 buffer 4");
    Reply("set tape2 channels 2 samplespersec 44100 bitspersample 16");
    {
      // The file is made (or not) by the record command, on this thread.
      PermissionsBind bind;
      if (!bind.Active() && !fileInItsPlace) continue;
      Reply("record tape2 to 200 notify", TestWindow());
    }
    EXPECT_EQ(Reply("info tape2 recovery"), "");
    const std::vector<float> sound = SixteenBitRamp(44100 / 5, 2);
    engine->InjectCapture(sound.data(), sound.size() / 2);
    std::vector<PostedNotice> posted;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (posted.empty() && std::chrono::steady_clock::now() < deadline) {
      engine->RenderFrames(2205);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
      posted = notices.Take();
    }
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(Reply("status tape2 length"), "200");
    Reply("save tape2 " + MciQuote(dir.File("kept.wav")));
    EXPECT_EQ(ReadSoundFile(dir.File("kept.wav")).samples, sound);
    fs::permissions(DataDirectory(), fs::perms::owner_all, std::filesystem::perm_options::add);
    fs::remove_all(DataDirectory());
  }
}

}  // namespace
