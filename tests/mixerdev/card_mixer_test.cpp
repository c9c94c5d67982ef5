// SPDX-License-Identifier: GPL-3.0-or-later
// A card's mixer behind the program's ([Devices] Mixer=card:NAME, or auto
// with no sound server): the tests' own card (alsa_mixer_device.cpp), read
// and changed from outside with amixer as another program would. MASTER, LINE
// and MIC are the card's Master, Line and Mic in its dB; a change made outside
// comes to the panel as a notice; the recording source is the card's capture
// source; what the card lacks is the program's own line, told once.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/core/config_dir.h"
#include "platform/core/messages.h"
#include "platform/media/line_gain.h"
#include "platform/media/record_route.h"
#include "platform/mixerdev/level_taper.h"
#include "platform/profile/profile.h"
#include "tests/media/media_test_support.h"
#include "tests/mixerdev/mixer_fixture.h"

namespace {

using namespace std::chrono_literals;

constexpr std::size_t kMaster = 0, kLine = 4, kMic = 5;  // rows of kChannelLookups

// The card's values of a control as amixer reads them: integers, "on"/"off"
// as 1/0, an enumeration's item numbers.
std::vector<long> ParseValues(const std::string& out) {
  std::vector<long> values;
  const auto at = out.find(": values=");
  if (at == std::string::npos) return values;
  std::istringstream fields(out.substr(at + 9, out.find('\n', at) - at - 9));
  std::string field;
  while (std::getline(fields, field, ',')) {
    values.push_back(field == "on" ? 1 : field == "off" ? 0 : std::strtol(field.c_str(), nullptr, 10));
  }
  return values;
}

class CardMixerTest : public MixerTest {
 protected:
  // The card as the configuration defines it (its ctl name and options).
  virtual std::string CardOptions() const { return ""; }
  virtual std::string MixerSetting() const { return "card:jovcard"; }

  void SetUp() override {
    MixerTest::SetUp();
    const char* home = std::getenv("HOME");
    savedHome_ = home != nullptr ? home : "";
    const std::string alsa = root_ + "/alsa";
    std::filesystem::create_directories(alsa);
    std::ofstream(alsa + "/.asoundrc") << "ctl_type.jovmixer { lib \"" JOV_ALSA_MIXER_MODULE "\" }\n"
                                       << "ctl.jovcard { type jovmixer state \"" << alsa << "/card\" " << CardOptions()
                                       << " }\n"
                                       << "ctl.!default { type jovmixer state \"" << alsa << "/card\" " << CardOptions()
                                       << " }\n";
    setenv("HOME", alsa.c_str(), 1);
    snd_config_update_free_global();
    // The backends are made once, before the choice this test reads.
    SetMixer("software");
    ASSERT_EQ(mixerGetNumDevs(), 1u);
    SetMixer(MixerSetting());
    StandardErrorCapture err;
    MixerReloadChoice();
    told_ = err.Take();
  }

  void TearDown() override {
    SetMixer("software");
    MixerReloadChoice();
    MixerTest::TearDown();
    setenv("HOME", savedHome_.c_str(), 1);
    snd_config_update_free_global();
  }

  void SetMixer(const std::string& value) const {
    ASSERT_TRUE(WritePrivateProfileString("Devices", "Mixer", value.c_str(), (ConfigDirectory() + "/jov.ini").c_str()));
  }

  static std::string Amixer(const std::vector<std::string>& args) {
    std::vector<std::string> all{"-D", "jovcard"};
    all.insert(all.end(), args.begin(), args.end());
    const ProgramRun run = RunProgram(JOV_AMIXER, all);
    EXPECT_EQ(run.status, 0) << "amixer " << args.front() << " " << args.back() << "\n" << run.out;
    return run.out;
  }
  static std::vector<long> Card(const std::string& control) { return ParseValues(Amixer({"cget", "name=" + control})); }
  static void SetCard(const std::string& control, const std::string& values) {
    Amixer({"-q", "cset", "name=" + control, values});
  }

  // Waits up to limit for a notice of control; returns how long it took, or limit.
  std::chrono::milliseconds AwaitNotice(const MixerControl& control, std::chrono::milliseconds limit) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      for (const PostedMessage& m : TakePosted()) {
        if (m.message == MM_MIXM_CONTROL_CHANGE && m.lParam == static_cast<LParam>(control.dwControlID)) {
          return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
        }
      }
      if (std::chrono::steady_clock::now() - start > limit) return limit;
      std::this_thread::sleep_for(2ms);
    }
  }

  // The same where the program's 200 ms timer brings it (MixerPoll): within two of its ticks.
  bool AwaitPolledNotice(const MixerControl& control) {
    for (int tick = 0; tick < 2; ++tick) {
      std::this_thread::sleep_for(200ms);
      MixerPoll();
      for (const PostedMessage& m : TakePosted()) {
        if (m.lParam == static_cast<LParam>(control.dwControlID)) return true;
      }
    }
    return false;
  }

  std::string told_;  // what choosing the card told on standard error
  std::string savedHome_;
};

// ---- MASTER ---------------------------------------------------------------

// Master runs 0..127 from -95.25 dB in 0.75 dB steps, 0 is mute: the program
// spreads its levels over the top 64 dB, each to the card's step at or below it.
struct MasterCase {
  std::uint32_t left, right;
  long rawLeft, rawRight;
};
const MasterCase kMasterCases[] = {
    {65535, 65535, 127, 127},    // 0 dB
    {0, 0, 0, 0},                // the card's mute step
    {0xC000, 0xC000, 105, 105},  // -16 dB: -16.5
    {65535, 16384, 127, 63},     // balance: -48 dB on the right
    {32768, 65535, 84, 127},     // -32 dB on the left: -32.25
    {1, 1, 41, 41},              // the lowest level above silence, 64 dB down: -64.5
    {4096, 61440, 47, 121},      // one step of the panel, -60 dB: -60.25; -4 dB: -4.5
};

TEST_F(CardMixerTest, MasterLevelsAreTheCardsDecibels) {
  EXPECT_EQ(told_, "");
  EXPECT_EQ(MixerDeviceDescription(), "card jovcard");
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_VOLUME);
  for (const MasterCase& c : kMasterCases) {
    SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
    ASSERT_EQ(Set(h, volume, 2, {c.left, c.right}), MMSYSERR_NOERROR);
    EXPECT_EQ(Card("Master Playback Volume"), (std::vector<long>{c.rawLeft, c.rawRight}));
    // The panel keeps the level it set, not the card's step below it.
    EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{c.left, c.right}));
  }
  // The card tells the program of its own changes too; they are no news.
  std::this_thread::sleep_for(50ms);
  TakePosted();
  ASSERT_EQ(Set(h, volume, 2, {0xC000, 0x8000}), MMSYSERR_NOERROR);
  EXPECT_EQ(TakePosted().size(), 1u);
  EXPECT_EQ(AwaitNotice(volume, 100ms), 100ms);
}

// The card's steps as the panel shows them: the top 64 dB in equal parts,
// anything quieter the lowest level above silence.
struct CardStepCase {
  const char* raw;
  std::uint32_t left, right;
};
const CardStepCase kCardStepCases[] = {
    {"127,127", 65535, 65535},
    {"95,127", 40959, 65535},  // -24 dB
    {"63,0", 16384, 0},        // -48 dB, mute
    {"10,41", 1, 1},           // -87.75 dB and -64.5 dB: below the panel's range
};

TEST_F(CardMixerTest, AChangeMadeOutsideReachesThePanelAtOnce) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_VOLUME);
  for (const CardStepCase& c : kCardStepCases) {
    SCOPED_TRACE(c.raw);
    TakePosted();
    SetCard("Master Playback Volume", c.raw);
    // With no MixerPoll: the card's event brings it, well within the panel's 200 ms.
    EXPECT_LT(AwaitNotice(volume, 200ms), 200ms);
    EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{c.left, c.right}));
  }
}

TEST_F(CardMixerTest, MuteIsTheCardsSwitchBothWays) {
  MixerHandle h = Open();
  const MixerControl mute = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_MUTE);
  ASSERT_EQ(Set(h, mute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Master Playback Switch"), (std::vector<long>{0, 0}));
  ASSERT_EQ(Set(h, mute, 1, {0}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Master Playback Switch"), (std::vector<long>{1, 1}));

  TakePosted();
  Amixer({"-q", "sset", "Master", "mute"});
  EXPECT_LT(AwaitNotice(mute, 200ms), 200ms);
  EXPECT_EQ(Get(h, mute, 1), std::vector<std::uint32_t>{1});
  Amixer({"-q", "sset", "Master", "unmute"});
  EXPECT_LT(AwaitNotice(mute, 200ms), 200ms);
  EXPECT_EQ(Get(h, mute, 1), std::vector<std::uint32_t>{0});
}

TEST_F(CardMixerTest, WhileTheCardHoldsMasterTheEngineDoesNotScaleTheOutput) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const MixerControl mute = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_MUTE);
  ASSERT_EQ(Set(h, volume, 2, {0x4000, 0x2000}), MMSYSERR_NOERROR);
  ASSERT_EQ(Set(h, mute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(GetMasterGain().left, 1.0f);
  EXPECT_EQ(GetMasterGain().right, 1.0f);
  // The input is recorded as the card delivers it, at its own levels.
  const MixerControl line = ChannelControl(h, kLine, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, line, 2, {0x1000, 0x1000}), MMSYSERR_NOERROR);
  EXPECT_EQ(GetLineGain(AudioLine::Line).left, 1.0f);
  EXPECT_EQ(GetLineGain(AudioLine::Mic).left, 1.0f);
  // WAVE stays the program's own line.
  const MixerControl wave = ChannelControl(h, 2, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, wave, 2, {0xC000, 0xC000}), MMSYSERR_NOERROR);
  EXPECT_NEAR(GetLineGain(AudioLine::Wave).left, LevelToGain(0xC000, 65535), 1e-6);

  // Without the card the program's own MASTER, as it had it, scales the output again.
  SetMixer("software");
  TakePosted();
  MixerReloadChoice();
  EXPECT_NEAR(GetMasterGain().left, LevelToGain(0xC000, 65535), 1e-6);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{0xC000, 0xC000}));
  EXPECT_EQ(Get(h, mute, 1), std::vector<std::uint32_t>{0});
  const std::vector<PostedMessage> told = TakePosted();
  const PostedMessage notice{FakeWindow(1), MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WParam>(h),
                             static_cast<LParam>(volume.dwControlID)};
  EXPECT_NE(std::find(told.begin(), told.end(), notice), told.end());
}

// ---- LINE and MIC -----------------------------------------------------------

// Line and Mic run 0..31 from -34.5 dB in 1.5 dB steps (23 is 0 dB, 31 +12 dB):
// less than 64 dB, so the whole range, its lowest step for 0.
struct InputCase {
  std::size_t channel;
  const char* control;
  std::uint32_t left, right;
  std::vector<long> raw;
};
const InputCase kInputCases[] = {
    {kLine, "Line Playback Volume", 65535, 65535, {31, 31}},
    {kLine, "Line Playback Volume", 0, 0, {0, 0}},
    {kLine, "Line Playback Volume", 0xC000, 32768, {23, 15}},  // 0 dB; -12 dB
    {kLine, "Line Playback Volume", 1, 2048, {1, 1}},          // never the lowest step but at 0
    {kMic, "Mic Playback Volume", 65535, 65535, {31}},
    {kMic, "Mic Playback Volume", 0xC000, 0xC000, {23}},
    {kMic, "Mic Playback Volume", 0, 0, {0}},
};

TEST_F(CardMixerTest, LineAndMicAreTheCardsLineAndMic) {
  MixerHandle h = Open();
  for (const InputCase& c : kInputCases) {
    SCOPED_TRACE(testing::Message() << c.control << " " << c.left << "/" << c.right);
    const std::uint32_t channels = kChannelLookups[c.channel].channels;
    const MixerControl volume = ChannelControl(h, c.channel, MIXERCONTROL_CONTROLTYPE_VOLUME);
    std::vector<std::uint32_t> levels{c.left};
    if (channels == 2) levels.push_back(c.right);
    ASSERT_EQ(Set(h, volume, channels, levels), MMSYSERR_NOERROR);
    EXPECT_EQ(Card(c.control), c.raw);
  }
  const MixerControl micMute = ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_MUTE);
  ASSERT_EQ(Set(h, micMute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Mic Playback Switch"), std::vector<long>{0});

  const MixerControl lineVolume = ChannelControl(h, kLine, MIXERCONTROL_CONTROLTYPE_VOLUME);
  TakePosted();
  SetCard("Line Playback Volume", "23,31");
  EXPECT_LT(AwaitNotice(lineVolume, 200ms), 200ms);
  EXPECT_EQ(Get(h, lineVolume, 2), (std::vector<std::uint32_t>{48623, 65535}));  // 34.5 of 46.5 dB
}

// ---- the recording source ---------------------------------------------------

// "Capture Source" items: 0 Mic, 1 CD, 2 Line.
struct SourceCase {
  std::vector<std::uint32_t> list;  // Line-In, MIDI, Audio CD, MIC
  long item;
};
const SourceCase kSourceCases[] = {
    {{0, 0, 0, 1}, 0},
    {{1, 0, 0, 0}, 2},
    {{0, 1, 0, 1}, 0},  // the program's MIDI beside the card's MIC
    {{1, 0, 0, 1}, 2},  // both: the card records one, LINE first
};

TEST_F(CardMixerTest, TheRecordingSourceIsTheCardsCaptureSource) {
  MixerHandle h = Open();
  const MixerControl list = RecordControl(h);
  // The program's stored choice, Line-In, is the card's from the first open.
  EXPECT_EQ(Card("Capture Source"), (std::vector<long>{2, 2}));
  for (const SourceCase& c : kSourceCases) {
    SCOPED_TRACE(testing::Message() << c.list[0] << c.list[1] << c.list[2] << c.list[3]);
    ASSERT_EQ(Set(h, list, 1, c.list), MMSYSERR_NOERROR);
    EXPECT_EQ(Card("Capture Source"), (std::vector<long>{c.item, c.item}));
  }
  // Switched outside: the list follows at the next poll, MIDI and CD kept.
  TakePosted();
  SetCard("Capture Source", "Line");
  EXPECT_TRUE(AwaitPolledNotice(list));
  EXPECT_EQ(Get(h, list, 1), (std::vector<std::uint32_t>{1, 0, 0, 0}));
  Amixer({"-q", "sset", "Mic", "cap"});
  EXPECT_TRUE(AwaitPolledNotice(list));
  EXPECT_EQ(Get(h, list, 1), (std::vector<std::uint32_t>{0, 0, 0, 1}));
}

// ---- how the card is chosen ---------------------------------------------------

class DefaultCardTest : public CardMixerTest {
  std::string MixerSetting() const override { return "auto"; }
};

TEST_F(DefaultCardTest, AutoTakesTheDefaultCardWhenNoServerAnswers) {
  EXPECT_EQ(MixerDeviceDescription(), "card default");
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 2, {65535, 16384}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Master Playback Volume"), (std::vector<long>{127, 63}));
  // Chosen again (the next start), the card's own levels are read.
  SetCard("Master Playback Volume", "95,10");
  MixerReloadChoice();
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{40959, 1}));
}

// A card whose driver tells no dB: the raw steps in equal parts, and a level
// above 0 never the lowest step, which may be mute.
class CardWithoutDecibelsTest : public CardMixerTest {
  std::string CardOptions() const override { return "db false"; }
};

TEST_F(CardWithoutDecibelsTest, LevelsAreTheCardsStepsInEqualParts) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const MasterCase cases[] = {{65535, 65535, 127, 127}, {0, 32768, 0, 64}, {1, 0xC000, 1, 95}};
  for (const MasterCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.left << "/" << c.right);
    ASSERT_EQ(Set(h, volume, 2, {c.left, c.right}), MMSYSERR_NOERROR);
    EXPECT_EQ(Card("Master Playback Volume"), (std::vector<long>{c.rawLeft, c.rawRight}));
  }
  TakePosted();
  SetCard("Master Playback Volume", "1,64");
  EXPECT_LT(AwaitNotice(volume, 200ms), 200ms);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{516, 33026}));
}

class NoSuchCardTest : public CardMixerTest {
  std::string MixerSetting() const override { return "card:nosuch"; }
};

TEST_F(NoSuchCardTest, ACardThatIsNotThereLeavesTheSoftwareMixer) {
  EXPECT_NE(told_.find("jov300: [Devices] Mixer=card:nosuch: no ALSA mixer \"nosuch\""), std::string::npos) << told_;
  EXPECT_NE(told_.find("the program's own mixer stands in"), std::string::npos) << told_;
  EXPECT_EQ(MixerDeviceDescription(), "software");
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMaster, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 2, {0xC000, 0xC000}), MMSYSERR_NOERROR);
  EXPECT_NEAR(GetMasterGain().left, LevelToGain(0xC000, 65535), 1e-6);
  EXPECT_EQ(Card("Master Playback Volume"), (std::vector<long>{100, 100}));  // the card's own, untouched
}

// A card without Line (nor a Capture level to stand for it).
class CardWithoutLineTest : public CardMixerTest {
  std::string CardOptions() const override { return "without [ \"Line\" \"Capture\" ]"; }
};

TEST_F(CardWithoutLineTest, TheProgramsOwnLineStandsInAndIsToldOnce) {
  MixerHandle h = Open();
  const MixerControl line = ChannelControl(h, kLine, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const MixerControl list = RecordControl(h);
  StandardErrorCapture err;
  Close(h);
  h = Open();
  MixerPoll();
  ASSERT_EQ(Set(h, line, 2, {0xC000, 0x8000}), MMSYSERR_NOERROR);
  EXPECT_EQ(err.Take(), "");
  const std::string text = "jov300: the ALSA mixer \"jovcard\" has no Line element: the program's own lines stand in\n";
  EXPECT_EQ(told_, text);
  EXPECT_EQ(MixerDeviceDescription().find("card jovcard"), 0u);

  // Recording LINE: the card's input, at the program's own LINE level.
  ASSERT_EQ(Set(h, list, 1, {1, 0, 0, 0}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Capture Source"), (std::vector<long>{2, 2}));
  EXPECT_NEAR(GetLineGain(AudioLine::Line).left, LevelToGain(0xC000, 65535), 1e-6);
  EXPECT_NEAR(GetLineGain(AudioLine::Line).right, LevelToGain(0x8000, 65535), 1e-6);
  EXPECT_EQ(Get(h, line, 2), (std::vector<std::uint32_t>{0xC000, 0x8000}));
  // MIC is still the card's: recording it, the input comes at the card's level.
  const MixerControl mic = ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, mic, 1, {65535}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Mic Playback Volume"), std::vector<long>{31});
  ASSERT_EQ(Set(h, list, 1, {0, 0, 0, 1}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Capture Source"), (std::vector<long>{0, 0}));
  EXPECT_EQ(GetLineGain(AudioLine::Line).left, 1.0f);
  EXPECT_TRUE(GetRecordRoute().line);
}

}  // namespace

// A card whose capture source is an enumerated element of its own, and
// without Line: its Capture level, the level of all it records, is LINE.
class InputSourceCardTest : public CardMixerTest {
  std::string CardOptions() const override { return "without [ \"Line\" ] source \"Input Source\""; }
};

TEST_F(InputSourceCardTest, TheInputSourceAndTheCaptureLevelServe) {
  EXPECT_EQ(told_, "");
  MixerHandle h = Open();
  const MixerControl list = RecordControl(h);
  EXPECT_EQ(Card("Input Source"), (std::vector<long>{2, 2}));
  ASSERT_EQ(Set(h, list, 1, {0, 0, 1, 1}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Input Source"), (std::vector<long>{0, 0}));
  SetCard("Input Source", "Line");
  EXPECT_TRUE(AwaitPolledNotice(list));
  EXPECT_EQ(Get(h, list, 1), (std::vector<std::uint32_t>{1, 0, 1, 0}));

  // Capture runs 0..15 from 0 dB to +22.5 dB in 1.5 dB steps.
  const MixerControl line = ChannelControl(h, kLine, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const MixerControl mute = ChannelControl(h, kLine, MIXERCONTROL_CONTROLTYPE_MUTE);
  ASSERT_EQ(Set(h, line, 2, {65535, 32768}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Capture Volume"), (std::vector<long>{15, 7}));  // +22.5 dB; +11.25 dB: +10.5
  ASSERT_EQ(Set(h, mute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(Card("Capture Switch"), std::vector<long>{0});
  EXPECT_EQ(GetLineGain(AudioLine::Line).left, 1.0f);
}
