// SPDX-License-Identifier: GPL-3.0-or-later
// The [Devices] keys of jov.ini as the Devices dialog reads, checks and
// writes them, on real settings files.
#include <gtest/gtest.h>

#include <filesystem>

#include "devices/device_changes.h"
#include "devices/device_settings.h"
#include "platform/core/config_dir.h"
#include "tests/devices/devices_fixture.h"
#include "tests/support/permissions_bind.h"

namespace {

using DeviceSettingsTest = DevicesTest;

// Each test puts a whole jov.ini on disk through the fixture, reads it with ReadDeviceSettings,
// edits a copy and hands both to WriteDeviceSettings. The writer works from the difference between
// the two, so the first must be what was read from the file as it stands. The file is then
// compared byte for byte, which shows that untouched lines survive and that a refused write leaves
// nothing behind. The last two tests write no settings: they ask DeviceSettingProblem about single
// values, and WhenDeviceTakesEffect and TakesEffectNote when a change would apply.
TEST_F(DeviceSettingsTest, ReadsTheKeysAsTheProgramDoes) {
  struct Case {
    const char* mixerLine;
    const char* mixer;
  };
  // The cases cover an absent key, another spelling of key and value, a card name whose case must
  // survive, and an unknown word. Both no line at all and "loud" read as "auto", while "SOFTWARE"
  // comes back as "software".
  for (const Case& c : {Case{"", "auto"}, Case{"MIXER=SOFTWARE\r\n", "software"},
                        Case{"Mixer=card:PCH\r\n", "card:PCH"}, Case{"Mixer=loud\r\n", "auto"}}) {
    // The section and AUDIOOUT are spelled unlike the other tests' [Devices] and AudioOut, and the
    // lines end in CRLF. The values below must come back without the carriage return.
    WriteSettings(std::string("[DEVICES]\r\nAUDIOOUT=hw:1\r\nSoundFont=mine.sf2\r\n") + c.mixerLine);
    const DeviceSettings read = ReadDeviceSettings();
    EXPECT_EQ(read[DeviceKey::AudioOut], "hw:1");
    // AudioIn stands in none of the files written here, so an absent key reads as an empty string,
    // where an absent Mixer reads as "auto".
    EXPECT_EQ(read[DeviceKey::AudioIn], "");
    EXPECT_EQ(read[DeviceKey::SoundFont], "mine.sf2");
    EXPECT_EQ(read[DeviceKey::Mixer], c.mixer) << c.mixerLine;
  }
}

TEST_F(DeviceSettingsTest, WritesOnlyWhatChangedAndKeepsEverythingElse) {
  // The text holds what a rewrite could lose: comments, blank lines, other sections, and
  // RecordSelect, a key of the same section that the test leaves alone.
  WriteSettings(
      "; devices of this machine\n[Rack]\nMidiOn=YES\n\n[Devices]\n; chosen by hand\nAudioOut=old\nRecordSelect=2\n"
      "Mixer=server\n\n[OEM Option]\nHave3DSound=YES\n");
  const DeviceSettings before = ReadDeviceSettings();
  DeviceSettings after = before;
  after[DeviceKey::AudioOut] = "hw:1";
  after[DeviceKey::Mixer] = "software";
  // The vector is compared in order, so AudioOut has to come before Mixer, and a key with equal
  // values on both sides must not appear.
  EXPECT_EQ(ChangedDeviceKeys(before, after), (std::vector<DeviceKey>{DeviceKey::AudioOut, DeviceKey::Mixer}));
  std::string problem;
  ASSERT_TRUE(WriteDeviceSettings(before, after, problem)) << problem;
  // Each new value stands on the line of the old one: "AudioOut=old" becomes "AudioOut=hw:1"
  // between the same two neighbours.
  EXPECT_EQ(
      ReadSettings(),
      "; devices of this machine\n[Rack]\nMidiOn=YES\n\n[Devices]\n; chosen by hand\nAudioOut=hw:1\nRecordSelect=2\n"
      "Mixer=software\n\n[OEM Option]\nHave3DSound=YES\n");

  // Back to the default: the key goes, so the default applies.
  DeviceSettings back = after;
  back[DeviceKey::AudioOut] = "";
  // The former after is now the starting point, because it is what the file holds since the first
  // write.
  ASSERT_TRUE(WriteDeviceSettings(after, back, problem)) << problem;
  // Only the AudioOut line is gone. The comment above it stays, and so does Mixer, which is equal
  // in after and back.
  EXPECT_EQ(ReadSettings(),
            "; devices of this machine\n[Rack]\nMidiOn=YES\n\n[Devices]\n; chosen by hand\nRecordSelect=2\n"
            "Mixer=software\n\n[OEM Option]\nHave3DSound=YES\n");
}

TEST_F(DeviceSettingsTest, AFileWithoutTheSectionGetsTheChangedKeyAlone) {
  // remove only returns false when there is no file, so the test does not depend on whether one
  // exists yet.
  std::filesystem::remove(SettingsPath());
  // Reading without a file has to work too and gives the defaults, against which the change is
  // measured.
  const DeviceSettings before = ReadDeviceSettings();
  DeviceSettings after = before;
  after[DeviceKey::Mixer] = "software";
  std::string problem;
  ASSERT_TRUE(WriteDeviceSettings(before, after, problem)) << problem;
  // The defaults of the other keys are not written out: they are the same in before and after, so
  // they do not count as changes.
  EXPECT_EQ(ReadSettings(), "[Devices]\nMixer=software\n");
}

TEST_F(DeviceSettingsTest, BadValuesAreRefusedWithAReasonAndNothingIsWritten) {
  const std::string notAFont = WriteFile("notes.sf2", "RIFF\x04\0\0\0WAVE");
  // One folder serves two cases, since a path that exists but is a folder has to be refused for a
  // SoundFont and for a CD drive alike.
  const std::string folder = dir.Path() + "/a folder";
  std::filesystem::create_directories(folder);
  const std::string plainFile = WriteFile("disc.txt", "not a drive");
  struct Case {
    DeviceKey key;
    std::string value;
    const char* says;
  };
  // The last column is only a part of the expected message, so the rest of the wording, such as
  // the path, may differ from case to case.
  const Case cases[] = {
      {DeviceKey::SoundFont, dir.File("missing.sf2"), "does not exist"},
      {DeviceKey::SoundFont, "missing.sf2", "does not exist"},  // a bare name lies in the configuration directory
      {DeviceKey::SoundFont, folder, "is a folder"},
      {DeviceKey::SoundFont, notAFont, "is no SoundFont"},
      {DeviceKey::CDAudio, "/dev/no-such-drive", "cannot be found"},
      {DeviceKey::CDAudio, folder, "is a folder"},
      {DeviceKey::CDAudio, plainFile, "neither a CD drive"},
      {DeviceKey::CDAudio, dir.File("gone.cue"), "cannot be used"},
      {DeviceKey::AudioIn, "one\ntwo", "line break"},
  };
  const std::string original = "[Devices]\nAudioOut=old\n";
  for (const Case& c : cases) {
    // The file is written anew for each case, so one that wrongly got through cannot spoil the
    // next.
    WriteSettings(original);
    const DeviceSettings before = ReadDeviceSettings();
    DeviceSettings after = before;
    after[DeviceKey::AudioOut] = "hw:2";  // a good change beside the bad one is not written either
    // No case has AudioOut as its key, so the good change above is never overwritten and each
    // attempt carries two changes.
    after[c.key] = c.value;
    std::string problem;
    EXPECT_FALSE(WriteDeviceSettings(before, after, problem)) << c.value;
    EXPECT_NE(problem.find(c.says), std::string::npos) << c.value << ": " << problem;
    EXPECT_EQ(ReadSettings(), original) << c.value;
  }
}

TEST_F(DeviceSettingsTest, AFileThatCannotBeWrittenIsSaidAndKeptAsItWas) {
  WriteSettings("[Devices]\nMixer=server\n");
  // The owner may still read, so ReadDeviceSettings below gets "server" and only the write can
  // fail. The bits are set after WriteSettings, which needs to write the file itself.
  std::filesystem::permissions(SettingsPath(), std::filesystem::perms::owner_read);
  PermissionsBind bind;
  // Root, for one, may write whatever the bits say. The write would then succeed, so the test is
  // skipped rather than failed.
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind here";
  const DeviceSettings before = ReadDeviceSettings();
  DeviceSettings after = before;
  after[DeviceKey::Mixer] = "software";
  std::string problem;
  EXPECT_FALSE(WriteDeviceSettings(before, after, problem));
  EXPECT_EQ(problem, "The settings could not be written to " + SettingsPath() + ".");
  EXPECT_EQ(ReadSettings(), "[Devices]\nMixer=server\n");
}

TEST_F(DeviceSettingsTest, GoodValuesPass) {
  const std::string font = WriteSoundFont("gm.sf2");
  // A copy in the configuration directory lets the bare name "mine.sf2" be found, while font is
  // tried by its full path. SetUp has made the directory, which copy_file would not do.
  std::filesystem::copy_file(font, ConfigDirectory() + "/mine.sf2");
  const std::string disc = WriteDisc("disc");
  for (const auto& [key, value] : std::vector<std::pair<DeviceKey, std::string>>{{DeviceKey::SoundFont, font},
                                                                                 {DeviceKey::SoundFont, "mine.sf2"},
                                                                                 {DeviceKey::SoundFont, ""},
                                                                                 {DeviceKey::CDAudio, disc},
                                                                                 {DeviceKey::CDAudio, ""},
                                                                                 {DeviceKey::AudioOut, "plughw:0,0"},
                                                                                 {DeviceKey::Mixer, "card:PCH"}}) {
    // An empty string means no problem. The empty SoundFont and CDAudio must pass as well, since
    // that is how a user returns to the default.
    EXPECT_EQ(DeviceSettingProblem(key, value), "") << value;
  }
}

TEST(DeviceTakesEffect, EachKeyWhenItCan) {
  struct Case {
    DeviceKey key;
    DeviceMoment now;
    DeviceTakesEffect when;
  };
  // The three moments differ from the default in one flag at most, so a changed answer can be put
  // down to that flag.
  const DeviceMoment idle{};
  const DeviceMoment discPlays{.discPlays = true};
  const DeviceMoment onServer{.audioSwitches = true};
  // The same key is asked at different moments: AudioOut goes from NextStart to Now with
  // audioSwitches, and CDAudio from Now to WhenDiscStops while a disc plays. Mixer is Now even
  // with a disc playing.
  for (const Case& c : {Case{DeviceKey::Mixer, discPlays, DeviceTakesEffect::Now},
                        Case{DeviceKey::AudioOut, idle, DeviceTakesEffect::NextStart},
                        Case{DeviceKey::AudioIn, idle, DeviceTakesEffect::NextStart},
                        Case{DeviceKey::AudioOut, onServer, DeviceTakesEffect::Now},
                        Case{DeviceKey::SoundFont, onServer, DeviceTakesEffect::NextMidiOpen},
                        Case{DeviceKey::CDAudio, idle, DeviceTakesEffect::Now},
                        Case{DeviceKey::CDAudio, discPlays, DeviceTakesEffect::WhenDiscStops}}) {
    EXPECT_EQ(WhenDeviceTakesEffect(c.key, c.now), c.when) << DeviceKeyText(c.key);
  }
  // The note is given no device name, so with audioSwitches set it has to name both outcomes.
  // Without it only the next start is left.
  EXPECT_EQ(TakesEffectNote(DeviceKey::AudioIn, onServer),
            "Takes effect at once for a sound server's device, else at the next start.");
  EXPECT_EQ(TakesEffectNote(DeviceKey::AudioIn, idle), "Takes effect at the next start.");
}

}  // namespace
