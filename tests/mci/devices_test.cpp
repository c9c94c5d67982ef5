// SPDX-License-Identifier: GPL-3.0-or-later
// The device table and opening: aliases, identifiers, device types, the errors
// of open and of commands to devices, replies cut to their buffer, and the seam.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/mci/mci_quote.h"
#include "tests/mci/mci_fixture.h"

namespace {

// Drives the control interface through command strings and checks the replies, error codes and
// device identifiers that come back. Small generated sound files stand in for real recordings, so
// expected numbers follow from their frame counts. Two tables of commands feed parameterized
// tests, one for refused opens and one for refused commands to an open device; after each refusal
// the test also checks that the device table or the device is undisturbed. The last test leaves
// the real devices out and swaps the process-wide control for a fake, which it has to take out
// again before it ends.
class DevicesTest : public MciTest {};

TEST_F(DevicesTest, IdentifiersAreDistinctAndNotReusedAtOnce) {
  const std::string path = MakeFile("a.wav", 1, 44100, 441);
  OpenWave(path, "tape1");
  OpenWave(path, "tape2");
  const unsigned one = mciGetDeviceID("tape1");
  // The upper-case spelling must find the device opened as "tape2": lookups of an alias ignore
  // case.
  const unsigned two = mciGetDeviceID("TAPE2");
  EXPECT_NE(one, 0u);
  EXPECT_NE(two, 0u);
  EXPECT_NE(one, two);
  EXPECT_EQ(mciGetDeviceID("tape3"), 0u);
  Reply("close tape1");
  EXPECT_EQ(mciGetDeviceID("tape1"), 0u);
  // The same alias and file again, yet the identifier must differ from the closed device's, so a
  // number kept from before the close can't reach the new device by accident.
  OpenWave(path, "tape1");
  const unsigned again = mciGetDeviceID("tape1");
  EXPECT_NE(again, one);
  EXPECT_NE(again, two);
  EXPECT_EQ(Reply("status Tape1 mode"), "stopped");
}

TEST_F(DevicesTest, DefaultAliasIsTheElementAsWritten) {
  const std::string path = MakeFile("a.wav", 1, 44100, 441);
  // Neither type nor alias is given: the .wav extension has to select the device type, and the
  // path itself becomes the name that later commands use.
  Reply("open " + MciQuote(path));
  EXPECT_NE(mciGetDeviceID(path.c_str()), 0u);
  EXPECT_EQ(Reply("status " + MciQuote(path) + " channels"), "1");
}

struct OpenErrorCase {
  const char* what;
  const char* command;  // %s is the scratch directory
  unsigned error;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of the
// struct. Without it a failing case would be printed as raw bytes.
void PrintTo(const OpenErrorCase& c, std::ostream* os) { *os << c.what; }

class OpenErrorTest : public MciTest, public ::testing::WithParamInterface<OpenErrorCase> {};

// The same files are laid out for each case, so a row of the table needs nothing but its command
// and the expected code. A new row may name any of them.
TEST_P(OpenErrorTest, Refuses) {
  MakeFile("a.wav", 1, 44100, 441);
  // Holds the alias that the "alias taken" row asks for as TAKEN, in the other case.
  OpenWave(dir.File("a.wav"), "taken");
  std::ofstream(dir.File("garbage.wav")) << "this is no sound file at all, just words";
  std::ofstream(dir.File("notes.txt")) << "text";
  // Only the four-byte chunk tag, with no length or header fields after it.
  std::ofstream(dir.File("tune.mid")) << "MThd";
  mkdir(dir.File("folder.wav").c_str(), 0755);
  // Nobody writes to this pipe, and an ordinary blocking open for reading would wait for a writer
  // forever. The refusal therefore has to come without such a wait, or the test hangs.
  mkfifo(dir.File("pipe.wav").c_str(), 0644);

  std::string command = GetParam().command;
  // Rows with "open new" have no placeholder and go through as they are. Only the first %s is
  // replaced, so a command can hold one at most.
  const std::size_t at = command.find("%s");
  if (at != std::string::npos) command.replace(at, 2, dir.Path());
  EXPECT_EQ(Error(command), GetParam().error) << GetParam().what;
  // A refused open must not leave a half-made device behind under its alias.
  EXPECT_EQ(mciGetDeviceID("x"), 0u);
}

// Some rows work in pairs. tune.mid gives the same error with and without its type, which shows
// that the extension chose the sequencer. An unquoted waveaudio after "type" is a type, while the
// quoted one is a file name without an extension, so the type is still needed. With no alias
// given, the element "all" would become the alias and is refused like an explicit one.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenErrorTest,
    ::testing::Values(
        OpenErrorCase{"missing", "open \"%s/none.wav\" type waveaudio alias x", MCIERR_FILE_NOT_FOUND},
        OpenErrorCase{"missing folder", "open \"%s/no/none.wav\" type waveaudio alias x", MCIERR_FILE_NOT_FOUND},
        OpenErrorCase{"directory", "open \"%s/folder.wav\" type waveaudio alias x", MCIERR_FILE_IS_DIRECTORY},
        OpenErrorCase{"corrupt", "open \"%s/garbage.wav\" type waveaudio alias x", MCIERR_FILE_CORRUPT},
        OpenErrorCase{"pipe", "open \"%s/pipe.wav\" type waveaudio alias x", MCIERR_FILE_UNREADABLE},
        OpenErrorCase{"alias taken", "open \"%s/a.wav\" type waveaudio alias TAKEN", MCIERR_ALIAS_IN_USE},
        OpenErrorCase{"alias all", "open \"%s/a.wav\" type waveaudio alias all", MCIERR_ALIAS_ALL},
        OpenErrorCase{"element all as alias", "open \"all\" type waveaudio", MCIERR_ALIAS_ALL},
        OpenErrorCase{"sequencer header cut short", "open \"%s/tune.mid\" type sequencer alias x", MCIERR_FILE_CORRUPT},
        OpenErrorCase{"sequencer by extension", "open \"%s/tune.mid\" alias x", MCIERR_FILE_CORRUPT},
        OpenErrorCase{"unknown type", "open \"%s/a.wav\" type gramophone alias x", MCIERR_UNKNOWN_DEVICE_TYPE},
        OpenErrorCase{"no type", "open \"%s/notes.txt\" alias x", MCIERR_DEVICE_TYPE_REQUIRED},
        OpenErrorCase{"new without type", "open new alias x", MCIERR_DEVICE_TYPE_REQUIRED},
        OpenErrorCase{"new without alias", "open new type waveaudio", MCIERR_NEW_REQUIRES_ALIAS},
        OpenErrorCase{"quoted type name is a file", "open \"waveaudio\" alias x", MCIERR_DEVICE_TYPE_REQUIRED},
        OpenErrorCase{"buffer 0", "open new type waveaudio alias x buffer 0", MCIERR_OUT_OF_RANGE}),
    [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST_F(DevicesTest, UnreadableFileIsTold) {
  const std::string path = MakeFile("a.wav", 1, 44100, 441);
  chmod(path.c_str(), 0);
  PermissionsBind bind;
  // A privileged user reads the file despite its mode of 0, and the open would then succeed, so
  // the check is skipped there.
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind here";
  EXPECT_EQ(Error("open " + MciQuote(path) + " type waveaudio alias x"), MCIERR_FILE_UNREADABLE);
}

struct CommandErrorCase {
  const char* command;
  unsigned error;
};

void PrintTo(const CommandErrorCase& c, std::ostream* os) { *os << c.command; }

class CommandErrorTest : public MciTest, public ::testing::WithParamInterface<CommandErrorCase> {};

TEST_P(CommandErrorTest, Refuses) {
  OpenWave(MakeFile("a.wav", 1, 44100, 441), "tape1");
  EXPECT_EQ(Error(GetParam().command), GetParam().error) << GetParam().command;
  // The refused command must have had no effect: the device still answers, and no play or
  // recording has begun.
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
}

// Quotes keep the trailing space in "tape1 ", which makes it another name. Setting channels is
// refused on a device opened from an existing file, though a new one accepts it.
INSTANTIATE_TEST_SUITE_P(Cases, CommandErrorTest,
                         ::testing::Values(CommandErrorCase{"play tape9", MCIERR_UNKNOWN_DEVICE},
                                           CommandErrorCase{"status \"tape1 \" mode", MCIERR_UNKNOWN_DEVICE},
                                           CommandErrorCase{"rewind tape1", MCIERR_UNKNOWN_COMMAND},
                                           CommandErrorCase{"play tape1 from abc", MCIERR_BAD_NUMBER},
                                           CommandErrorCase{"play tape1 from 1:2:3", MCIERR_BAD_NUMBER},
                                           CommandErrorCase{"play tape1 slowly", MCIERR_UNKNOWN_KEYWORD},
                                           CommandErrorCase{"set tape1 time format tmsf", MCIERR_BAD_TIME_FORMAT},
                                           CommandErrorCase{"set tape1 time format fortnights", MCIERR_BAD_TIME_FORMAT},
                                           CommandErrorCase{"set tape1 door open", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"set tape1", MCIERR_MISSING_PARAMETER},
                                           CommandErrorCase{"status tape1 tempo", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"status tape1 length track 2", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"record tape1 insert", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"set tape1 channels 2", MCIERR_FORMAT_LOCKED},
                                           CommandErrorCase{"save tape1 \"\"", MCIERR_FILENAME_REQUIRED}),
                         [](const auto& info) { return CaseName(info.param.command, info.index); });

TEST_F(DevicesTest, AnswersOfTheWholeDevice) {
  OpenWave(MakeFile("a.wav", 1, 44100, 441), "tape1");
  EXPECT_EQ(Reply("status tape1 ready"), "true");
  EXPECT_EQ(Reply("status tape1 media present"), "true");
  EXPECT_EQ(Reply("status tape1 number of tracks"), "1");
  // 441 frames at 44100 per second are 10 ms, and track 1 is the whole file. The alignment of 2 is
  // one channel of two bytes.
  EXPECT_EQ(Reply("status tape1 length track 1"), "10");
  EXPECT_EQ(Reply("status tape1 format tag"), "pcm");
  EXPECT_EQ(Reply("status tape1 alignment"), "2");
  EXPECT_EQ(Reply("capability tape1 can record"), "true");
  EXPECT_EQ(Reply("capability tape1 can eject"), "false");
  EXPECT_EQ(Reply("capability tape1 device type"), "waveaudio");
  EXPECT_EQ(Reply("info tape1 file"), dir.File("a.wav"));
  Reply("cue tape1 output wait");
}

TEST_F(DevicesTest, ReplyIsCutToItsBuffer) {
  OpenWave(MakeFile("a.wav", 1, 44100, 44100 * 3), "tape1");
  // Filled without a terminator, so the zero must come from the call. Three seconds are "3000" in
  // milliseconds; three bytes hold "30" and the terminator.
  char reply[3] = {'x', 'x', 'x'};
  ASSERT_EQ(mciSendString("status tape1 length", reply, sizeof reply, nullptr), 0u);
  EXPECT_STREQ(reply, "30");
  ASSERT_EQ(mciSendString("status tape1 length", nullptr, 0, nullptr), 0u);
  // A command with no answer still has to empty the buffer, or the caller would read old text as a
  // reply.
  char empty[8] = "xxxxxxx";
  ASSERT_EQ(mciSendString("stop tape1", empty, sizeof empty, nullptr), 0u);
  EXPECT_STREQ(empty, "");
  EXPECT_EQ(mciSendString(nullptr, empty, sizeof empty, nullptr), MCIERR_MISSING_COMMAND);
}

TEST_F(DevicesTest, CutRepliesKeepWholeCharacters) {
  const std::string path = dir.File("Grüße.wav");
  WriteSoundFile(path, 1, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(10, 1));
  OpenWave(path, "tape1");
  const std::string full = Reply("info tape1 file");
  EXPECT_EQ(full, path);
  // The cut would fall inside the two bytes of "ü"; it goes before it instead.
  const std::size_t u = path.find("ü");
  // Room for u + 1 bytes and the terminator. With u = 20 that is 22 bytes, and a plain cut after
  // 21 would keep the first byte of the "ü" alone; the reply must stop at 20.
  std::vector<char> reply(u + 2);
  ASSERT_EQ(mciSendString("info tape1 file", reply.data(), static_cast<unsigned>(reply.size()), nullptr), 0u);
  EXPECT_EQ(std::string(reply.data()), path.substr(0, u));
}

// Each call answers with its own value, so a result shows which method was reached. SendString
// counts up before returning, hence 1 for the first command.
class CountingControl : public MediaControl {
 public:
  unsigned SendString(const char*, char*, unsigned, WindowHandle) override { return ++sent; }
  unsigned GetDeviceId(const char*) override { return 77; }
  bool GetErrorString(unsigned, char*, unsigned) override { return false; }
  unsigned SendCommand(unsigned, unsigned, std::uintptr_t, void*) override { return 5; }
  unsigned sent = 0;
};

TEST(MediaControlSeamTest, CallsGoToTheInstalledControlUntilItIsRemoved) {
  CountingControl fake;
  // The control is global and the fake lives on this stack, so the earlier one is kept to be put
  // back. The checks below are EXPECT, not ASSERT: a failure must not return early and leave a
  // pointer to a dead object installed.
  MediaControl* previous = SetMediaControl(&fake);
  EXPECT_EQ(mciSendString("play anything", nullptr, 0, nullptr), 1u);
  EXPECT_EQ(mciGetDeviceID("x"), 77u);
  EXPECT_FALSE(mciGetErrorString(MCIERR_UNKNOWN_DEVICE, nullptr, 0));
  EXPECT_EQ(mciSendCommand(1, MCI_SET, 0, nullptr), 5u);
  EXPECT_EQ(SetMediaControl(nullptr), &fake);
  // With no control installed a command still returns an error code, and the fake no longer sees
  // it.
  EXPECT_EQ(mciSendString("play anything", nullptr, 0, nullptr), MCIERR_UNKNOWN_DEVICE);
  SetMediaControl(previous);
}

}  // namespace
