// SPDX-License-Identifier: GPL-3.0-or-later
// Devices on the device clock (the null output): plays and a recording run by
// themselves on the audio thread while commands come from this one.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <future>
#include <memory>
#include <optional>
#include <thread>

#include "platform/core/messages.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/shared_engine.h"
#include "tests/mci/mci_fixture.h"

namespace {

class RealClockTest : public ::testing::Test {
 protected:
  RealClockTest() {
    AudioDeviceSettings settings;
    settings.nullOutput = true;
    previous_ = InstallAudioEngine(AudioEngine::CreateForDevices(settings, nullptr));
  }
  ~RealClockTest() override {
    mciSendString("close all", nullptr, 0, nullptr);
    InstallAudioEngine(previous_);
  }
  static unsigned Send(const std::string& command, char* reply = nullptr, unsigned length = 0) {
    return mciSendString(command.c_str(), reply, length, TestWindow());
  }
  // The command's code, or nothing when it has not returned within limit.
  // A command that never returns leaves its thread behind and ends the
  // program, since nothing else can be sent while it holds the interpreter.
  static std::optional<unsigned> SendWithin(const std::string& command, std::chrono::seconds limit) {
    auto done = std::make_shared<std::promise<unsigned>>();
    std::future<unsigned> result = done->get_future();
    std::thread([command, done] { done->set_value(Send(command)); }).detach();
    if (result.wait_for(limit) == std::future_status::ready) return result.get();
    ADD_FAILURE() << command << " did not return within " << limit.count() << " s";
    std::_Exit(1);
  }

  ScratchDir dir;
  NoticeRecorder notices;
  std::shared_ptr<AudioEngine> previous_;
};

TEST_F(RealClockTest, PlaysToTheEndWhileARecordingRuns) {
  const std::string path = dir.File("tune.wav");
  WriteSoundFile(path, 2, 22050, SF_FORMAT_PCM_16, SixteenBitRamp(4410, 2));  // 0.2 s
  ASSERT_EQ(Send("open " + MciQuote(path) + " type waveaudio alias tape1"), 0u);
  ASSERT_EQ(Send("open new type waveaudio alias tape2 buffer 4"), 0u);
  ASSERT_EQ(Send("set tape2 channels 2 samplespersec 44100 bitspersample 16"), 0u);
  ASSERT_EQ(Send("record tape2"), 0u);
  ASSERT_EQ(Send("play tape1 notify"), 0u);

  // Poll as the program's timer does, until the notice comes.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::vector<PostedNotice> posted;
  char reply[64];
  while (posted.empty() && std::chrono::steady_clock::now() < deadline) {
    ASSERT_EQ(Send("status tape1 position", reply, sizeof reply), 0u);
    ASSERT_EQ(Send("status tape2 length", reply, sizeof reply), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    posted = notices.Take();
  }
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  ASSERT_EQ(Send("status tape1 position", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "200");
  ASSERT_EQ(Send("stop tape2"), 0u);
  ASSERT_EQ(Send("status tape2 length", reply, sizeof reply), 0u);
  EXPECT_GE(std::atoi(reply), 150);
}

TEST_F(RealClockTest, PlayWaitBlocksUntilTheEnd) {
  const std::string path = dir.File("tune.wav");
  WriteSoundFile(path, 1, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(4410, 1));
  ASSERT_EQ(Send("open " + MciQuote(path) + " type waveaudio alias tape1"), 0u);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(Send("play tape1 wait"), 0u);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(80));
  char reply[16];
  ASSERT_EQ(Send("status tape1 mode", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "stopped");
}

// The same commands on the device clock: each returns, and soon. A command
// that hangs fails the test after a few seconds instead of blocking the suite.
TEST_F(RealClockTest, WaitOnAnEmptyRangeReturns) {
  const std::string path = dir.File("tune.wav");
  WriteSoundFile(path, 1, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(2205, 1));
  ASSERT_EQ(Send("open " + MciQuote(path) + " type waveaudio alias tape1"), 0u);
  ASSERT_EQ(Send("set tape1 time format milliseconds"), 0u);
  ASSERT_EQ(Send("open new type waveaudio alias tape2 buffer 4"), 0u);
  for (const char* command :
       {"play tape1 wait", "play tape1 wait", "play tape1 from 20 to 20 wait", "record tape2 from 0 to 0 wait"}) {
    EXPECT_EQ(SendWithin(command, std::chrono::seconds(5)), std::optional<unsigned>(0u)) << command;
  }
}

TEST_F(RealClockTest, ResumeWaitBlocksUntilTheEnd) {
  const std::string path = dir.File("tune.wav");
  WriteSoundFile(path, 1, 22050, SF_FORMAT_PCM_16, SixteenBitRamp(6615, 1));  // 0.3 s
  ASSERT_EQ(Send("open " + MciQuote(path) + " type waveaudio alias tape1"), 0u);
  ASSERT_EQ(Send("play tape1"), 0u);
  ASSERT_EQ(Send("pause tape1"), 0u);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(SendWithin("resume tape1 wait", std::chrono::seconds(5)), std::optional<unsigned>(0u));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  char reply[16];
  ASSERT_EQ(Send("status tape1 mode", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "stopped");
}

TEST_F(RealClockTest, WithoutACaptureDeviceTheInputIsNamedNone) {
  ASSERT_EQ(Send("open new type waveaudio alias tape2 buffer 4"), 0u);
  ASSERT_EQ(Send("record tape2"), 0u);
  char reply[64] = "?";
  ASSERT_EQ(Send("info tape2 input", reply, sizeof reply), 0u);
  EXPECT_STREQ(reply, "") << "LINE and MIC record silence";
  ASSERT_EQ(Send("stop tape2"), 0u);
}

}  // namespace
