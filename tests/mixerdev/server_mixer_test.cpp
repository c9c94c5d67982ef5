// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer device on a real sound server (a private pulseaudio with a null
// sink and a sine source): MASTER is the sink's volume, balance and mute, LINE
// and MIC the source's; what another mixer changes is told as a change
// notice; the program's own lines stand in while the server is gone, and it
// is joined again when it returns.
#include <cmath>
#include <memory>

#include "platform/core/config_dir.h"
#include "platform/core/messages.h"
#include "platform/media/line_gain.h"
#include "platform/mixerdev/software_mixer_state.h"
#include "platform/profile/profile.h"
#include "tests/mixerdev/mixer_fixture.h"
#include "tests/support/private_sound_server.h"

namespace {

using std::chrono::milliseconds;

constexpr unsigned kNorm = 65536;                             // the server's 100 %
constexpr std::uint32_t kStoredMaster = kDefaultMasterLevel;  // the program's own, as a fresh mixer.ini has it
constexpr std::size_t kMaster = 0, kWave = 2, kLine = 4, kMic = 5;

class ServerMixerTest : public MixerTest {
 protected:
  static void SetUpTestSuite() { server_ = new PrivateSoundServer(); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    MixerTest::SetUp();
    if (!server_->Running()) GTEST_SKIP() << server_->Problem();
    // Every test starts from the server's 100 %, unmuted.
    server_->Pactl({"set-sink-volume", "testsink", "100%"});
    server_->Pactl({"set-sink-mute", "testsink", "0"});
    server_->Pactl({"set-source-volume", "testsine", "100%"});
    h_ = Open();
    // The first open waits for the server's first answer; the levels follow it.
    ASSERT_TRUE(PrivateSoundServer::WaitFor(
        [&] {
          return Get(h_, Volume(kMaster), 2) == std::vector<std::uint32_t>{65535, 65535};
        },
        milliseconds(3000)));
    TakePosted();
  }

  MixerControl Volume(std::size_t channel) { return ChannelControl(h_, channel, MIXERCONTROL_CONTROLTYPE_VOLUME); }
  MixerControl Mute(std::size_t channel) { return ChannelControl(h_, channel, MIXERCONTROL_CONTROLTYPE_MUTE); }
  std::uint32_t Channels(std::size_t channel) const { return kChannelLookups[channel].channels; }

  // Waits for a change notice of the control after which it reads as expected.
  bool Told(const MixerControl& control, std::vector<std::uint32_t> expected, milliseconds limit) {
    const std::uint32_t channels = expected.size() == 2 ? 2 : 1;
    return PrivateSoundServer::WaitFor(
        [&] {
          for (const PostedMessage& m : TakePosted()) {
            if (m.message == MM_MIXM_CONTROL_CHANGE && static_cast<std::uint32_t>(m.lParam) == control.dwControlID &&
                Get(h_, control, channels) == expected)
              return true;
          }
          return false;
        },
        limit);
  }

  // Lets what the server still has to tell of earlier changes come in, and drops its notices.
  void Settle() {
    auto quietSince = std::chrono::steady_clock::now();
    const auto end = quietSince + milliseconds(1000);
    while (std::chrono::steady_clock::now() < end &&
           std::chrono::steady_clock::now() - quietSince < milliseconds(100)) {
      if (!TakePosted().empty()) quietSince = std::chrono::steady_clock::now();
      std::this_thread::sleep_for(milliseconds(10));
    }
  }

  static PrivateSoundServer* server_;
  MixerHandle h_ = nullptr;
};

PrivateSoundServer* ServerMixerTest::server_ = nullptr;

bool Near(unsigned a, unsigned b, unsigned slack) { return (a > b ? a - b : b - a) <= slack; }

TEST_F(ServerMixerTest, MasterSetsTheSinksVolumeAndBalance) {
  struct Case {
    std::uint32_t left, right;
    unsigned sinkLeft, sinkRight;  // in the server's units
  };
  const Case cases[] = {
      {65535, 65535, kNorm, kNorm},          // full is the server's 100 %
      {32768, 32768, kNorm / 2, kNorm / 2},  // linear in the server's scale
      {49152, 24576, 49152, 24576},          // balance to the left: the right side lower
      {16384, 65535, 16384, kNorm},          // and to the right
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
    ASSERT_EQ(Set(h_, Volume(kMaster), 2, {c.left, c.right}), MMSYSERR_NOERROR);
    std::vector<unsigned> sink;
    EXPECT_TRUE(PrivateSoundServer::WaitFor(
        [&] {
          sink = server_->SinkVolume();
          return sink.size() == 2 && Near(sink[0], c.sinkLeft, 2) && Near(sink[1], c.sinkRight, 2);
        },
        milliseconds(1000)))
        << "the sink holds " << (sink.size() == 2 ? std::to_string(sink[0]) + "/" + std::to_string(sink[1]) : "?");
    EXPECT_EQ(Get(h_, Volume(kMaster), 2), (std::vector<std::uint32_t>{c.left, c.right}));
  }
  // The server's volume does the scaling: the program's output is not scaled a second time.
  const StereoGain master = GetMasterGain();
  EXPECT_EQ(master.left, 1.0f);
  EXPECT_EQ(master.right, 1.0f);
}

TEST_F(ServerMixerTest, AChangeByAnotherMixerIsToldAndRead) {
  // pactl's 40 % is 26214 of 65536: level 26214 of 65535, rounded.
  server_->Pactl({"set-sink-volume", "testsink", "40%"});
  EXPECT_TRUE(Told(Volume(kMaster), {26214, 26214}, milliseconds(200)));
  server_->Pactl({"set-sink-mute", "testsink", "1"});
  EXPECT_TRUE(Told(Mute(kMaster), {1}, milliseconds(200)));
}

TEST_F(ServerMixerTest, TheProgramsOwnSetIsToldOnceNotEchoed) {
  ASSERT_EQ(Set(h_, Volume(kMaster), 2, {30000, 30000}), MMSYSERR_NOERROR);
  const std::vector<PostedMessage> first = TakePosted();
  EXPECT_EQ(first.size(), 1u);  // the caller's own notice
  ASSERT_TRUE(
      PrivateSoundServer::WaitFor([&] { return Near(server_->SinkVolume()[0], 30000, 2); }, milliseconds(1000)));
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_TRUE(TakePosted().empty()) << "the server's echo of the program's own change was told again";
  EXPECT_EQ(Get(h_, Volume(kMaster), 2), (std::vector<std::uint32_t>{30000, 30000}));
}

TEST_F(ServerMixerTest, MuteWorksBothWays) {
  ASSERT_EQ(Set(h_, Mute(kMaster), 1, {1}), MMSYSERR_NOERROR);
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return server_->SinkMuted(); }, milliseconds(1000)));
  ASSERT_EQ(Set(h_, Mute(kMaster), 1, {0}), MMSYSERR_NOERROR);
  EXPECT_TRUE(PrivateSoundServer::WaitFor([&] { return !server_->SinkMuted(); }, milliseconds(1000)));
  server_->Pactl({"set-sink-mute", "testsink", "1"});
  EXPECT_TRUE(Told(Mute(kMaster), {1}, milliseconds(200)));
}

TEST_F(ServerMixerTest, LineAndMicAreTheSourcesVolumeAndWaveStaysTheProgramsOwn) {
  ASSERT_EQ(Set(h_, Volume(kLine), 2, {32768, 32768}), MMSYSERR_NOERROR);
  EXPECT_TRUE(PrivateSoundServer::WaitFor(
      [&] {
        const std::vector<unsigned> v = server_->SourceVolume();
        return !v.empty() && Near(v[0], kNorm / 2, 2);
      },
      milliseconds(1000)));
  // A source without line and microphone ports is both LINE and MIC.
  EXPECT_EQ(Get(h_, Volume(kMic), 1), std::vector<std::uint32_t>{32768});
  // The input comes as the server delivers it: the program adds no gain of its own.
  const StereoGain line = GetLineGain(AudioLine::Line);
  EXPECT_EQ(line.left, 1.0f);

  const std::vector<unsigned> sinkBefore = server_->SinkVolume();
  ASSERT_EQ(Set(h_, Volume(kWave), 2, {20000, 20000}), MMSYSERR_NOERROR);
  EXPECT_EQ(server_->SinkVolume(), sinkBefore);
  EXPECT_NEAR(GetLineGain(AudioLine::Wave).left, std::pow(20000.0 / 65535.0, 1.0), 0.6);  // the program's own line
  EXPECT_LT(GetLineGain(AudioLine::Wave).left, 1.0f);
}

TEST_F(ServerMixerTest, TheProgramsOwnLinesStandInWhileTheServerIsGoneAndItIsJoinedAgain) {
  if (!server_->CanRestart()) GTEST_SKIP() << "the server is not the test's own";
  ASSERT_EQ(Set(h_, Volume(kMaster), 2, {40000, 40000}), MMSYSERR_NOERROR);
  ASSERT_TRUE(
      PrivateSoundServer::WaitFor([&] { return Near(server_->SinkVolume()[0], 40000, 2); }, milliseconds(1000)));
  TakePosted();

  server_->Kill();
  // The program's own MASTER (its stored level) is shown and heard again, scaled by the engine.
  const std::vector<std::uint32_t> own = {kStoredMaster, kStoredMaster};
  EXPECT_TRUE(Told(Volume(kMaster), own, milliseconds(1000)));
  MixerPoll();  // the rack's tick
  EXPECT_LT(GetMasterGain().left, 1.0f);
  // A set meanwhile is the program's own, and works.
  EXPECT_EQ(Set(h_, Volume(kMaster), 2, {50000, 50000}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h_, Volume(kMaster), 2), (std::vector<std::uint32_t>{50000, 50000}));

  ASSERT_TRUE(server_->Start());
  // Joined again without a restart: the server's volume (a new server's 100 %) is MASTER again.
  EXPECT_TRUE(PrivateSoundServer::WaitFor(
      [&] {
        MixerPoll();
        return Get(h_, Volume(kMaster), 2) == std::vector<std::uint32_t>{65535, 65535};
      },
      milliseconds(4000)));
  EXPECT_EQ(GetMasterGain().left, 1.0f);
  ASSERT_EQ(Set(h_, Volume(kMaster), 2, {32768, 32768}), MMSYSERR_NOERROR);
  EXPECT_TRUE(
      PrivateSoundServer::WaitFor([&] { return Near(server_->SinkVolume()[0], kNorm / 2, 2); }, milliseconds(1000)));
}

TEST_F(ServerMixerTest, TheMixerSettingIsTakenAtOnce) {
  const std::string settings = ConfigDirectory() + "/jov.ini";
  ASSERT_TRUE(WritePrivateProfileString("Devices", "Mixer", "software", settings.c_str()));
  MixerReloadChoice();
  EXPECT_EQ(MixerDeviceDescription(), "software");
  EXPECT_TRUE(Told(Volume(kMaster), {kStoredMaster, kStoredMaster}, milliseconds(200)));
  const std::vector<unsigned> sinkBefore = server_->SinkVolume();
  ASSERT_EQ(Set(h_, Volume(kMaster), 2, {10000, 10000}), MMSYSERR_NOERROR);
  std::this_thread::sleep_for(milliseconds(100));
  EXPECT_EQ(server_->SinkVolume(), sinkBefore);
  EXPECT_LT(GetMasterGain().left, 1.0f);

  ASSERT_TRUE(WritePrivateProfileString("Devices", "Mixer", "server", settings.c_str()));
  MixerReloadChoice();
  EXPECT_EQ(MixerDeviceDescription().rfind("server testsink / testsine", 0), 0u) << MixerDeviceDescription();
  EXPECT_EQ(Get(h_, Volume(kMaster), 2), (std::vector<std::uint32_t>{65535, 65535}));
  EXPECT_EQ(GetMasterGain().left, 1.0f);
}

}  // namespace
