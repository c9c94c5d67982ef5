// SPDX-License-Identifier: GPL-3.0-or-later
// The software mixer keeps its state in mixer.ini: written off the UI thread
// at most once a second and at the last close, read at the first open,
// defaults for what is missing or malformed, and changes made by another
// process noticed by MixerPoll through a file watch.
#include <fcntl.h>
#include <sys/stat.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/core/config_dir.h"
#include "platform/core/messages.h"
#include "platform/media/line_gain.h"
#include "platform/media/record_route.h"
#include "platform/mixerdev/mixer_state_file.h"
#include "platform/profile/profile.h"
#include "tests/mixerdev/mixer_fixture.h"

namespace {

using MixerPersistenceTest = MixerTest;

// Positions in kChannelLookups, as ChannelControl takes them. MASTER is 0 and LINE is 4; the tests
// below use 0 directly.
constexpr std::size_t kMidi = 1;
constexpr std::size_t kWave = 2;
constexpr std::size_t kCd = 3;
constexpr std::size_t kMic = 5;

// Reads a key from the file itself, past the mixer's memory. A missing key comes back as "(none)",
// which no test stores as a value, so "never written" can be told from any level or switch.
std::string Stored(const std::string& file, const char* section, const char* key) {
  char buffer[64];
  GetPrivateProfileString(section, key, "(none)", buffer, sizeof buffer, file.c_str());
  return buffer;
}

TEST_F(MixerPersistenceTest, TheStateSurvivesACloseAndReopen) {
  MixerHandle h = Open();
  ASSERT_EQ(Set(h, ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME), 2, {1000, 2000}), MMSYSERR_NOERROR);
  ASSERT_EQ(Set(h, ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_VOLUME), 1, {3000}), MMSYSERR_NOERROR);
  ASSERT_EQ(Set(h, ChannelControl(h, kCd, MIXERCONTROL_CONTROLTYPE_MUTE), 1, {1}), MMSYSERR_NOERROR);
  ASSERT_EQ(Set(h, RecordControl(h), 1, {0, 0, 1, 0}), MMSYSERR_NOERROR);
  Close(h);
  // Something else moved the engine while the mixer was closed; the open puts it back.
  SetLineGain(AudioLine::Cd, {1.0f, 1.0f});
  // Line-In is switched on here while the file says CD, so the route checks at the end can pass
  // only if the reopen applies the stored state to the engine.
  SetRecordRoute({true, false, false, false});

  h = Open();
  EXPECT_EQ(Get(h, ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME), 2),
            (std::vector<std::uint32_t>{1000, 2000}));
  EXPECT_EQ(Get(h, ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_VOLUME), 1), (std::vector<std::uint32_t>{3000}));
  EXPECT_EQ(Get(h, ChannelControl(h, kCd, MIXERCONTROL_CONTROLTYPE_MUTE), 1), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(Get(h, RecordControl(h), 1), (std::vector<std::uint32_t>{0, 0, 1, 0}));
  // The mute is what silences CD: its volume was never set, so only the stored switch can bring
  // the gain down from the 1.0 given above.
  EXPECT_EQ(GetLineGain(AudioLine::Cd).left, 0.0f);
  EXPECT_TRUE(GetRecordRoute().cd);
  EXPECT_FALSE(GetRecordRoute().line);
}

TEST_F(MixerPersistenceTest, TheLastCloseWritesEveryChange) {
  MixerHandle h = Open();
  ASSERT_EQ(Set(h, ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME), 2, {1000, 2000}), MMSYSERR_NOERROR);
  ASSERT_EQ(Set(h, ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_VOLUME), 1, {3000}), MMSYSERR_NOERROR);
  ASSERT_EQ(Set(h, ChannelControl(h, kCd, MIXERCONTROL_CONTROLTYPE_MUTE), 1, {1}), MMSYSERR_NOERROR);
  // Item 1 is MIDI. Line-In, the default source, loses its place, so both keys must reach the
  // file: LineIn=OFF and MIDI=ON.
  ASSERT_EQ(Set(h, RecordControl(h), 1, {0, 1, 0, 0}), MMSYSERR_NOERROR);
  Close(h);
  // Read straight after Close, with no waiting: the last close has to finish the write before it
  // returns.
  const std::string file = MixerIni();
  EXPECT_EQ(Stored(file, "WAVE", "Left"), "1000");
  EXPECT_EQ(Stored(file, "WAVE", "Right"), "2000");
  // MIC has a single channel and is stored under Level, where the stereo lines use Left and Right.
  EXPECT_EQ(Stored(file, "MIC", "Level"), "3000");
  EXPECT_EQ(Stored(file, "CD", "Mute"), "ON");
  EXPECT_EQ(Stored(file, "RECORD", "LineIn"), "OFF");
  EXPECT_EQ(Stored(file, "RECORD", "MIDI"), "ON");
  // Values never changed stay out of the file and keep their defaults.
  EXPECT_EQ(Stored(file, "MASTER", "Left"), "(none)");
}

// A held volume button steps five times a second; the file is written once,
// a second after the first step, and not at each step; the close after the
// burst leaves the last level in it.
TEST_F(MixerPersistenceTest, ABurstOfStepsIsWrittenOnceAndTheLastLevelSurvivesTheExit) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 2, {100, 100}), MMSYSERR_NOERROR);
  // Taken after the first step, which starts the delay. Steps that wrote at once would change the
  // signature before the comparison below.
  const FileSignature before = SignatureOf(MixerIni());
  // Ten steps, 200 to 2000. They run far faster than a held button would, well within the second
  // before the write is due.
  for (std::uint32_t level = 200; level <= 2000; level += 200) {
    ASSERT_EQ(Set(h, volume, 2, {level, level}), MMSYSERR_NOERROR);
  }
  EXPECT_TRUE(SignatureOf(MixerIni()) == before) << "no step waits for the disk";
  // The write is expected after about a second; five allow for a slow machine. The loop ends as
  // soon as the level appears, and the check after it decides, so running out of time fails there.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Stored(MixerIni(), "WAVE", "Left") != "2000" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_EQ(Stored(MixerIni(), "WAVE", "Left"), "2000") << "written within a second or so";
  // A new change after the delayed write, closed at once so that its own delay cannot run out:
  // only the close can store it. The two sides differ, so swapped keys would show.
  ASSERT_EQ(Set(h, volume, 2, {2200, 2300}), MMSYSERR_NOERROR);
  Close(h);  // the program's exit
  EXPECT_EQ(Stored(MixerIni(), "WAVE", "Left"), "2200");
  EXPECT_EQ(Stored(MixerIni(), "WAVE", "Right"), "2300");
}

TEST_F(MixerPersistenceTest, AFileWrittenElsewhereIsReadAtTheFirstOpen) {
  // Section and key names in lower case, an "on" in lower case and CRLF line ends must be read
  // like the mixer's own spelling. Sections and keys left out, such as WAVE, are no error.
  StoreMixerIni(
      "[master]\r\nleft=100\r\nright=200\r\nmute=on\r\n"
      "[MIC]\r\nLevel=4095\r\n"
      "[RECORD]\r\nLineIn=OFF\r\nMIC=ON\r\n");
  MixerHandle h = Open();
  EXPECT_EQ(Get(h, ChannelControl(h, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), 2), (std::vector<std::uint32_t>{100, 200}));
  EXPECT_EQ(Get(h, ChannelControl(h, 0, MIXERCONTROL_CONTROLTYPE_MUTE), 1), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(Get(h, ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_VOLUME), 1), (std::vector<std::uint32_t>{4095}));
  EXPECT_EQ(Get(h, RecordControl(h), 1), (std::vector<std::uint32_t>{0, 0, 0, 1}));
  // The stored levels are 100 and 200, so a gain of exactly zero comes from the mute. It also
  // shows that opening passes the file's state on to the engine.
  EXPECT_EQ(GetMasterGain().left, 0.0f);
}

// One spoiled WAVE section and what the mixer must read from it. Each key falls back on its own:
// "Left=7" with "Mute=maybe" keeps the 7 and only the switch takes its default. A bad number gives
// the default and not the nearest or leading number: -1 reads as 65535 and not 0, and 12x as 65535
// and not 12. A plain 0 is a good value and stays 0.
struct MalformedCase {
  const char* name;
  // Appended under a [WAVE] heading, so it holds key lines only.
  const char* waveSection;
  std::uint32_t left;
  std::uint32_t right;
  std::uint32_t mute;
};

// Each case spoils the WAVE section; MIDI's good value beside it still counts.
const MalformedCase kMalformedCases[] = {
    {"letters", "Left=abc\nRight=loud\n", 65535, 65535, 0},
    {"above the maximum", "Left=65536\nRight=4294967296\n", 65535, 65535, 0},
    {"negative", "Left=-1\nRight=-65535\n", 65535, 65535, 0},
    {"trailing junk", "Left=12x\nRight=1 2\n", 65535, 65535, 0},
    {"empty", "Left=\nRight=\nMute=\n", 65535, 65535, 0},
    {"hexadecimal", "Left=0x10\nRight=0\n", 65535, 0, 0},
    {"unknown switch", "Left=7\nMute=maybe\n", 7, 65535, 0},
    {"switch in lower case", "Mute=on\n", 65535, 65535, 1},
    {"no equals sign", "Left 5\nRight\n", 65535, 65535, 0},
};

TEST_F(MixerPersistenceTest, MalformedValuesGiveTheirDefaults) {
  for (const MalformedCase& c : kMalformedCases) {
    SCOPED_TRACE(c.name);
    // The good MIDI levels stand before the spoiled section, to show that bad lines do not cost
    // the rest of the file.
    StoreMixerIni(std::string("[MIDI]\nLeft=100\nRight=100\n[WAVE]\n") + c.waveSection);
    MixerHandle h = Open();
    EXPECT_EQ(Get(h, ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME), 2),
              (std::vector<std::uint32_t>{c.left, c.right}));
    EXPECT_EQ(Get(h, ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_MUTE), 1), (std::vector<std::uint32_t>{c.mute}));
    EXPECT_EQ(Get(h, ChannelControl(h, kMidi, MIXERCONTROL_CONTROLTYPE_VOLUME), 2),
              (std::vector<std::uint32_t>{100, 100}));
    // The file is read only at the first open, so the handle must be closed before the next case
    // stores its own text.
    Close(h);
  }
}

TEST_F(MixerPersistenceTest, AFileOfGarbageGivesTheDefaults) {
  static const char kGarbage[] = "\x00\xff\xfe[[[]]]==\n\x01\x02[WAVE\nLeft==\n\x7f";
  // The length is passed because the text begins with a zero byte, which would end a plain C
  // string at once; the 1 taken off is the closing null. The 5000 bytes after it have no line end
  // and make one very long line.
  StoreMixerIni(std::string(kGarbage, sizeof kGarbage - 1) + std::string(5000, '\xc3'));
  MixerHandle h = Open();
  // MASTER's default is 0xC000, which is 49152, three quarters of the range. The other lines
  // default to the full 65535.
  EXPECT_EQ(Get(h, ChannelControl(h, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), 2),
            (std::vector<std::uint32_t>{0xC000, 0xC000}));
  // Channels 1 to 4 are stereo. MIC, channel 5, has one value and would not fit the two-value
  // comparison.
  for (std::size_t channel = 1; channel < 5; ++channel) {
    EXPECT_EQ(Get(h, ChannelControl(h, channel, MIXERCONTROL_CONTROLTYPE_VOLUME), 2),
              (std::vector<std::uint32_t>{65535, 65535}));
    EXPECT_EQ(Get(h, ChannelControl(h, channel, MIXERCONTROL_CONTROLTYPE_MUTE), 1), (std::vector<std::uint32_t>{0}));
  }
  EXPECT_EQ(Get(h, RecordControl(h), 1), (std::vector<std::uint32_t>{1, 0, 0, 0}));
}

TEST_F(MixerPersistenceTest, AMultiplexerTakesTheFirstOfSeveralStoredSourcesAndAListTakesThemAll) {
  StoreMixerIni("[RECORD]\nLineIn=OFF\nMIDI=OFF\nCD=ON\nMIC=ON\n");
  // Takes effect at the next first open, so each change of kind below follows a Close.
  SetRecordSelect("MUX");
  MixerHandle h = Open();
  // CD, item 2, comes before MIC, item 3, so a control that allows one source picks CD.
  EXPECT_EQ(Get(h, RecordControl(h), 1), (std::vector<std::uint32_t>{0, 0, 1, 0}));
  Close(h);
  SetRecordSelect("MIXER");
  h = Open();
  // MIC is still on here, so the earlier open as a multiplexer narrowed the choice for itself only
  // and did not write it back to the file.
  EXPECT_EQ(Get(h, RecordControl(h), 1), (std::vector<std::uint32_t>{0, 0, 1, 1}));
  Close(h);
  StoreMixerIni("[RECORD]\nLineIn=OFF\n");
  SetRecordSelect("MUX");
  h = Open();
  EXPECT_EQ(Get(h, RecordControl(h), 1), (std::vector<std::uint32_t>{1, 0, 0, 0})) << "none stored: Line-In";
}

TEST_F(MixerPersistenceTest, AStateFileThatCannotBeWrittenLeavesTheMixerWorking) {
  // A directory under the file's name can be neither read nor written as a file, whatever rights
  // the user has.
  std::filesystem::create_directories(MixerIni());
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{65535, 65535}));
  // The set must succeed and reach the engine, since the state lives in memory and the file is
  // only its copy.
  ASSERT_EQ(Set(h, volume, 2, {0, 0}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{0, 0}));
  EXPECT_EQ(GetLineGain(AudioLine::Wave).left, 0.0f);
  MixerPoll();
}

TEST_F(MixerPersistenceTest, PollAnnouncesWhatAnotherProcessChanged) {
  MixerHandle a = Open(FakeWindow(1));
  MixerHandle b = Open(FakeWindow(2));
  const MixerControl waveVolume = ChannelControl(a, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const MixerControl micMute = ChannelControl(a, kMic, MIXERCONTROL_CONTROLTYPE_MUTE);
  const MixerControl mux = RecordControl(a);
  // Lets the mixer take note of the file as it stands, and the next line drops what was posted, so
  // that only the writes below can cause notices.
  MixerPoll();
  TakePosted();

  const std::string file = MixerIni();
  ASSERT_TRUE(WritePrivateProfileString("WAVE", "Right", "500", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("MIC", "Mute", "ON", file.c_str()));
  // LineIn and MIC are two keys of one control. Together they make one notice per handle, as the
  // expected list shows.
  ASSERT_TRUE(WritePrivateProfileString("RECORD", "LineIn", "OFF", file.c_str()));
  ASSERT_TRUE(WritePrivateProfileString("RECORD", "MIC", "ON", file.c_str()));
  // The key is new in the file but holds the level CD already has. Notices follow values, not the
  // fact that something was written.
  ASSERT_TRUE(WritePrivateProfileString("CD", "Left", "65535", file.c_str())) << "as it was: no notice";
  MixerPoll();

  std::vector<PostedMessage> expected;
  // Three controls for two handles make six messages, ordered by control first and then by the
  // order in which the handles were opened.
  for (const MixerControl* c : {&waveVolume, &micMute, &mux}) {
    expected.push_back(
        {FakeWindow(1), MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WParam>(a), static_cast<LParam>(c->dwControlID)});
    expected.push_back(
        {FakeWindow(2), MM_MIXM_CONTROL_CHANGE, reinterpret_cast<WParam>(b), static_cast<LParam>(c->dwControlID)});
  }
  EXPECT_EQ(TakePosted(), expected);
  // Only Right was written, so Left keeps its 65535.
  EXPECT_EQ(Get(a, waveVolume, 2), (std::vector<std::uint32_t>{65535, 500}));
  EXPECT_EQ(Get(b, micMute, 1), (std::vector<std::uint32_t>{1}));
  EXPECT_EQ(Get(a, mux, 1), (std::vector<std::uint32_t>{0, 0, 0, 1}));
  EXPECT_EQ(GetLineGain(AudioLine::Mic).left, 0.0f);
  EXPECT_TRUE(GetRecordRoute().mic);

  MixerPoll();
  EXPECT_TRUE(TakePosted().empty()) << "nothing new";
}

// A file dated in the future is read once, not at every poll, and a later
// change to it is still seen.
TEST_F(MixerPersistenceTest, AFileDatedInTheFutureIsReadOnceAndItsChangesAreSeen) {
  StoreMixerIni("[WAVE]\nLeft=100\nRight=100\n");
  // Sets the file's access and modification times a day ahead of the present clock.
  auto dateInTheFuture = [&] {
    timespec later{};
    clock_gettime(CLOCK_REALTIME, &later);
    later.tv_sec += 24 * 3600;
    const timespec times[2] = {later, later};
    ASSERT_EQ(utimensat(AT_FDCWD, MixerIni().c_str(), times, 0), 0);
  };
  dateInTheFuture();
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{100, 100}));
  for (int i = 0; i < 5; ++i) MixerPoll();
  EXPECT_TRUE(TakePosted().empty());
  ASSERT_TRUE(WritePrivateProfileString("WAVE", "Left", "300", MixerIni().c_str()));
  // The write gave the file a present date. Moving it ahead again keeps the case in question: a
  // changed file whose date still lies in the future.
  dateInTheFuture();
  MixerPoll();
  // One control changed and one handle is open, so one notice.
  EXPECT_EQ(TakePosted().size(), 1u);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{300, 100}));
}

// A change of this mixer not yet written survives another process's change of another key.
TEST_F(MixerPersistenceTest, AnotherProcessesChangeKeepsOursNotYetWritten) {
  MixerHandle h = Open();
  const MixerControl wave = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  const MixerControl cd = ChannelControl(h, kCd, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, wave, 2, {1000, 1000}), MMSYSERR_NOERROR);
  // Written right after the Set, while the mixer's own change is normally still waiting, so the
  // file has CD's new level but not yet WAVE's.
  ASSERT_TRUE(WritePrivateProfileString("CD", "Left", "500", MixerIni().c_str()));
  MixerPoll();
  // The poll must merge by key. Taking the whole file as the truth would put WAVE back to its
  // default 65535.
  EXPECT_EQ(Get(h, wave, 2), (std::vector<std::uint32_t>{1000, 1000}));
  EXPECT_EQ(Get(h, cd, 2), (std::vector<std::uint32_t>{500, 65535}));
  Close(h);
  // The close must write the waiting change without undoing the other process's key.
  EXPECT_EQ(Stored(MixerIni(), "WAVE", "Left"), "1000");
  EXPECT_EQ(Stored(MixerIni(), "CD", "Left"), "500");
}

TEST_F(MixerPersistenceTest, PollIsQuietAfterTheMixersOwnChangesAndWhenTheFileGoesAway) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 2, {10, 20}), MMSYSERR_NOERROR);
  TakePosted();
  // The first poll comes while the change is normally still unwritten, the second once the mixer
  // has altered the file itself. Neither may take the mixer's own work for another's.
  MixerPoll();
  // Once the change is written, too.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (Stored(MixerIni(), "WAVE", "Left") != "10" && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  MixerPoll();
  EXPECT_TRUE(TakePosted().empty());
  ASSERT_TRUE(DeleteProfileFile(MixerIni().c_str()));
  // A deleted file is not read as a file of defaults: no notice is posted and the levels stay at
  // 10 and 20, not 65535.
  MixerPoll();
  EXPECT_TRUE(TakePosted().empty());
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{10, 20}));
}

}  // namespace
