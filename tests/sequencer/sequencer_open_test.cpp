// SPDX-License-Identifier: GPL-3.0-or-later
// Opening MIDI files: what opens (by type or by extension, plain or RIFF,
// damaged tracks as far as they go), what is refused and with which code, the
// replies of an open device, commands it refuses, and two devices at once.
#include <sys/stat.h>

#include <fstream>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/sequencer_file.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

// Builds MIDI and near-MIDI files in the scratch directory, opens them by command string, and
// checks the error code or the replies that follow. Refusals come as tables of cases: one table
// tries to open a device, the other sends commands to an open one, whose mode and position must
// survive. Single tests cover size limits, file names, a cut track, status replies and two devices
// on one engine. Lengths and positions are in milliseconds, 1000 of them to 44100 rendered frames.
class SequencerOpenTest : public SequencerTest {};

struct OpenErrorCase {
  const char* what;
  const char* command;  // %s is the scratch directory
  unsigned error;
};

// gtest finds this by the argument's type and prints the case's name in a failure instead of the
// struct's raw bytes.
void PrintTo(const OpenErrorCase& c, std::ostream* os) { *os << c.what; }

class SequencerOpenErrorTest : public SequencerTest, public ::testing::WithParamInterface<OpenErrorCase> {};

TEST_P(SequencerOpenErrorTest, Refuses) {
  MakeFile("words.mid", {'j', 'u', 's', 't', ' ', 'w', 'o', 'r', 'd', 's'});
  // The RIFF size of 4 covers only the form type, so no chunk follows. This form is WAVE; the next
  // is RMID without its data chunk.
  MakeFile("wave.rmi", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  MakeFile("nodata.rmi", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D'});
  // This file and the next two start with a MIDI header, so they are refused as corrupt, not as
  // something other than MIDI.
  MakeFile("header.mid", {'M', 'T', 'h', 'd'});
  MakeFile("division0.mid", Cat({Header(0, 1, 0), Track(EndOfTrack(0))}));
  MakeFile("notrack.mid", Header(0, 1, 480));
  mkdir(dir.File("folder.mid").c_str(), 0755);
  // Opening a pipe for reading normally blocks until a writer comes, and none does here, so a
  // plain blocking open would hang the test.
  mkfifo(dir.File("pipe.mid").c_str(), 0644);

  std::string command = GetParam().command;
  const std::size_t at = command.find("%s");
  if (at != std::string::npos) command.replace(at, 2, dir.Path());
  EXPECT_EQ(Error(command), GetParam().error);
  // A refused open must not leave its alias behind; 0 means there is no such device.
  EXPECT_EQ(mciGetDeviceID("x"), 0u);
}

// Where a file is named without a type, its extension picks the device. The names go through
// CaseName because gtest takes only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(
    Cases, SequencerOpenErrorTest,
    ::testing::Values(OpenErrorCase{"missing", "open \"%s/none.mid\" type sequencer alias x", MCIERR_FILE_NOT_FOUND},
                      OpenErrorCase{"directory", "open \"%s/folder.mid\" type sequencer alias x",
                                    MCIERR_FILE_IS_DIRECTORY},
                      OpenErrorCase{"pipe", "open \"%s/pipe.mid\" type sequencer alias x", MCIERR_FILE_UNREADABLE},
                      OpenErrorCase{"words", "open \"%s/words.mid\" type sequencer alias x", MCIERR_NOT_MIDI_FILE},
                      OpenErrorCase{"wave in riff", "open \"%s/wave.rmi\" alias x", MCIERR_NOT_MIDI_FILE},
                      OpenErrorCase{"riff midi without data", "open \"%s/nodata.rmi\" alias x", MCIERR_NOT_MIDI_FILE},
                      OpenErrorCase{"header cut short", "open \"%s/header.mid\" alias x", MCIERR_FILE_CORRUPT},
                      OpenErrorCase{"division 0", "open \"%s/division0.mid\" alias x", MCIERR_FILE_CORRUPT},
                      OpenErrorCase{"no track", "open \"%s/notrack.mid\" alias x", MCIERR_FILE_CORRUPT},
                      OpenErrorCase{"new element", "open new type sequencer alias x", MCIERR_FILENAME_REQUIRED},
                      OpenErrorCase{"device without a file", "open sequencer alias x", MCIERR_FILENAME_REQUIRED}),
    [](const auto& info) { return CaseName(info.param.what, info.index); });

TEST_F(SequencerOpenTest, UnreadableFileIsTold) {
  const std::string path = MakeFile("a.mid", TempoChangeSong());
  chmod(path.c_str(), 0);
  PermissionsBind bind;
  // Root, for one, reads a file whatever its mode, and the open would then succeed.
  if (!bind.Active()) GTEST_SKIP() << "permission bits do not bind here";
  EXPECT_EQ(Error("open " + MciQuote(path) + " type sequencer alias x"), MCIERR_FILE_UNREADABLE);
}

TEST_F(SequencerOpenTest, RefusesAFileLargerThanAnySong) {
  Bytes padding(kMaxMidiFileBytes, 0);
  // The padding alone fills the limit, so the song and the chunk's header put the file over it.
  const std::string path = MakeFile("huge.mid", Cat({TempoChangeSong(), Chunk("JUNK", padding)}));
  EXPECT_EQ(Error("open " + MciQuote(path) + " alias x"), MCIERR_FILE_CORRUPT);
  // The 8 bytes are the chunk's type and length fields: song, header and padding now come to
  // exactly the limit, which still opens.
  padding.resize(kMaxMidiFileBytes - TempoChangeSong().size() - 8);
  OpenMidi(MakeFile("large.mid", Cat({TempoChangeSong(), Chunk("JUNK", padding)})));
}

TEST_F(SequencerOpenTest, OpensByExtensionPlainOrRiff) {
  for (const char* name : {"a tune.mid", "LOUD.MIDI", "wrapped.rmi"}) {
    const std::string contents = name;
    const Bytes song = contents.ends_with(".rmi") ? RiffMidi(TempoChangeSong()) : TempoChangeSong();
    const std::string path = MakeFile(name, song);
    // No type and no time format are given: the extension picks the sequencer, in upper or lower
    // case, and the length of 1500 is in milliseconds by default.
    Reply("open " + MciQuote(path) + " alias x");
    EXPECT_EQ(Reply("capability x device type"), "sequencer") << name;
    EXPECT_EQ(Reply("status x length"), "1500") << name;
    EXPECT_EQ(Reply("info x file"), path) << name;
    Reply("close x");
  }
}

TEST_F(SequencerOpenTest, ADamagedTrackPlaysAsFarAsItGoes) {
  // The track breaks off after its note-off at one second, inside the next event.
  const Bytes events = Cat({{0x00, 0x90, 60, 100}, Vlq(960), {0x80, 60, 0}, Vlq(480), {0x90, 62}});
  // At 480 ticks a quarter note and the default 120 beats a minute, 960 ticks are 1000 ms. The
  // last event would come 480 ticks later, at 1500, but it lacks its velocity byte and adds
  // nothing to the length.
  OpenMidi(MakeFile("cut.mid", Cat({Header(0, 1, 480), Chunk("MTrk", events, 400)})));
  EXPECT_EQ(Reply("status mymidi length"), "1000");
  Reply("play mymidi notify", TestWindow());
  engine->RenderFrames(44100);
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(SequencerOpenTest, RepliesOfAnOpenDevice) {
  OpenMidi(MakeFile("a.mid", TempoChangeSong()));
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
  EXPECT_EQ(Reply("status mymidi position"), "0");
  EXPECT_EQ(Reply("status mymidi ready"), "true");
  EXPECT_EQ(Reply("status mymidi media present"), "true");
  EXPECT_EQ(Reply("status mymidi time format"), "milliseconds");
  EXPECT_EQ(Reply("status mymidi length track 1"), "1500");
  EXPECT_EQ(Reply("status mymidi division"), "PPQN");
  EXPECT_EQ(Reply("status mymidi tempo"), "120");
  // The tempo reply follows the position: this song is at 120 at its start and at 240 by 1200 ms.
  Reply("seek mymidi to 1200");
  EXPECT_EQ(Reply("status mymidi tempo"), "240");
  EXPECT_EQ(Reply("capability mymidi can play"), "true");
  EXPECT_EQ(Reply("capability mymidi can record"), "false");
  EXPECT_EQ(Reply("capability mymidi uses files"), "true");

  // The high byte 0xE7 is -25, for 25 SMPTE frames a second, and 0x28 is 40 ticks a frame. That
  // makes 1000 ticks a second, so 2000 ticks last 2000 ms.
  OpenMidi(MakeFile("smpte.mid", Cat({Header(0, 1, 0xE728), Track(EndOfTrack(2000))})), "clock");
  EXPECT_EQ(Reply("status clock division"), "SMPTE 25 frame");
  EXPECT_EQ(Reply("status clock tempo"), "25");
  EXPECT_EQ(Reply("status clock length"), "2000");
}

struct CommandErrorCase {
  const char* command;
  unsigned error;
};

void PrintTo(const CommandErrorCase& c, std::ostream* os) { *os << c.command; }

class SequencerCommandErrorTest : public SequencerTest, public ::testing::WithParamInterface<CommandErrorCase> {};

TEST_P(SequencerCommandErrorTest, RefusesAndChangesNothing) {
  OpenMidi(MakeFile("a.mid", TempoChangeSong()));
  // A place other than the start, so that a command that rewound the song would show.
  Reply("seek mymidi to 700");
  EXPECT_EQ(Error(GetParam().command), GetParam().error);
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
  EXPECT_EQ(Reply("status mymidi position"), "700");
}

// The song lasts 1500 ms, so 1501 is the first value out of range. A play without "from" starts at
// the 700 sought above, which puts "to 600" behind it.
INSTANTIATE_TEST_SUITE_P(Cases, SequencerCommandErrorTest,
                         ::testing::Values(CommandErrorCase{"set mymidi time format samples", MCIERR_BAD_TIME_FORMAT},
                                           CommandErrorCase{"set mymidi time format tmsf", MCIERR_BAD_TIME_FORMAT},
                                           CommandErrorCase{"set mymidi door open", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"set mymidi channels 2", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"set mymidi", MCIERR_MISSING_PARAMETER},
                                           CommandErrorCase{"record mymidi", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"save mymidi", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"status mymidi channels", MCIERR_UNSUPPORTED},
                                           CommandErrorCase{"status mymidi length track 2", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"seek mymidi to 1501", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"seek mymidi", MCIERR_MISSING_PARAMETER},
                                           CommandErrorCase{"play mymidi from 1501", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"play mymidi to 1501", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"play mymidi from 900 to 800", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"play mymidi to 600", MCIERR_OUT_OF_RANGE},
                                           CommandErrorCase{"play mymidi from 1:2", MCIERR_BAD_NUMBER}),
                         [](const auto& info) { return CaseName(info.param.command, info.index); });

TEST_F(SequencerOpenTest, TwoDevicesPlaySideBySide) {
  OpenMidi(MakeFile("a.mid", TempoChangeSong()), "one");
  OpenMidi(MakeFile("b.mid", ChordSong(0, 500)), "two");
  EXPECT_NE(mciGetDeviceID("one"), mciGetDeviceID("two"));
  Reply("play one");
  Reply("play two notify", TestWindow());
  // These frames are 250 ms, and both positions must show all of it: neither device takes time
  // from the other.
  const std::vector<float> both = Render(11025);
  EXPECT_GT(Rms(both), 1e-3);
  EXPECT_EQ(Reply("status one position"), "250");
  EXPECT_EQ(Reply("status two position"), "250");
  Reply("close two");
  ASSERT_EQ(notices.Take().size(), 1u);  // two's play, aborted
  engine->RenderFrames(11025);
  EXPECT_EQ(Reply("status one position"), "500");
  EXPECT_EQ(Reply("status one mode"), "playing");
}

}  // namespace
