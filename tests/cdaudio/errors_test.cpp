// SPDX-License-Identifier: GPL-3.0-or-later
// Errors: drives and images that cannot be opened (each with a report of
// what was tried), commands out of range on an open disc, a sector file cut
// short while it plays, and a system without any drive.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cdio/cdio.h>

#include <filesystem>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/media/cd_drive.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

namespace fs = std::filesystem;

// One way an open can fail. setting runs inside the test and not while the table is built, since
// the scratch folder exists only then; it makes the files the case needs and returns the text for
// the CDAudio setting.
struct OpenCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table must stay without captures; the scratch
  // folder is all they are given.
  std::string (*setting)(const ScratchDir& dir);  // makes what the setting names
  unsigned code;
  const char* report;  // a part of LastCdDriveReport()
};

// GoogleTest finds PrintTo by argument-dependent lookup, so a failing case is shown by its name
// and not as a dump of the struct's bytes.
void PrintTo(const OpenCase& c, std::ostream* os) { *os << c.name; }

// Takes the text as a std::string and not as a C string, because one case passes 16 bytes with
// NULs among them and has to give their length itself.
std::string WriteSheet(const ScratchDir& dir, const std::string& text) {
  WriteTextFile(dir.File("bad.cue"), text);
  return dir.File("bad.cue");
}

// Each row pairs a code with a piece of the report, because several failures share a code:
// MCIERR_FILE_CORRUPT alone would not tell a short sector file from a sheet that holds NUL bytes.
static const OpenCase kOpenCases[] = {
    {"missing image", [](const ScratchDir& dir) { return dir.File("none.cue"); }, MCIERR_FILE_NOT_FOUND,
     "none.cue cannot be opened: it does not exist"},
    {"image is a folder",
     [](const ScratchDir& dir) {
       // The folder bears the .cue ending, so the name alone cannot give it away; what lies there
       // has to be looked at.
       fs::create_directory(dir.File("folder.cue"));
       return dir.File("folder.cue");
     },
     MCIERR_FILE_IS_DIRECTORY, "it is a folder"},
    {"missing sector file",
     [](const ScratchDir& dir) {
       // The sheet itself is well formed and only gone.bin is never written, so the failure must
       // name the sector file and not the sheet.
       return WriteSheet(dir, "FILE \"gone.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
     },
     MCIERR_FILE_NOT_FOUND, "the sector file \"gone.bin\" of"},
    {"sector file too short",
     [](const ScratchDir& dir) {
       // Two tracks of 75 sectors are cut to 75 * 2352 = 176400 bytes: track 1 is still whole, but
       // track 2 starts at sector 75, just where the file now ends.
       const TestDisc disc = WriteTestDisc(dir.Path(), "short", {{75}, {75}});
       fs::resize_file(disc.bin, 75 * 2352);
       return disc.cue;
     },
     MCIERR_FILE_CORRUPT, "holds 75 sectors, but track 2 starts at sector 75"},
    {"not a cue sheet",
     [](const ScratchDir& dir) { return WriteSheet(dir, std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)); },
     MCIERR_FILE_CORRUPT, "is not one this drive can play: the file holds NUL bytes"},
    {"cooked sectors",
     [](const ScratchDir& dir) {
       WriteTextFile(dir.File("bad.bin"), std::string(2352 * 4, '\0'));
       return WriteSheet(dir, "FILE \"bad.bin\" BINARY\nTRACK 01 MODE1/2048\nINDEX 01 00:00:00\n");
     },
     MCIERR_FILE_CORRUPT, "line 2: track 1 is MODE1/2048"},
    {"sector file is a pipe",
     [](const ScratchDir& dir) {
       // Opening a FIFO for reading blocks until a writer comes, and none does here. If the kind
       // of file were not found out without such an open, this case would hang instead of failing.
       mkfifo(dir.File("pipe.bin").c_str(), 0600);
       return WriteSheet(dir, "FILE \"pipe.bin\" BINARY\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n");
     },
     MCIERR_FILE_UNREADABLE, "it is not a regular file"},
    {"sheet is a pipe",
     [](const ScratchDir& dir) {
       // The same trap one step earlier: here the setting names the pipe itself, so it must be
       // recognised before any sheet text is read.
       mkfifo(dir.File("pipe.cue").c_str(), 0600);
       return dir.File("pipe.cue");
     },
     MCIERR_FILE_UNREADABLE, "it is not a regular file"},
    {"missing drive", [](const ScratchDir&) { return std::string("/dev/jov300-no-such-drive"); }, MCIERR_FILE_NOT_FOUND,
     "the CD drive /dev/jov300-no-such-drive cannot be found"},
    {"other file",
     [](const ScratchDir& dir) {
       // The file exists and can be read, so what is refused is its kind, not its absence.
       WriteTextFile(dir.File("disc.iso"), "CD001");
       return dir.File("disc.iso");
     },
     MCIERR_FILE_CORRUPT, "is neither a CD drive (a block device) nor a .cue disc image"},
    {"character device", [](const ScratchDir&) { return std::string("/dev/null"); }, MCIERR_FILE_CORRUPT,
     "/dev/null is neither a CD drive"},
};

class CdOpenErrorTest : public CdAudioTest, public ::testing::WithParamInterface<OpenCase> {};

// Each case goes through the setting, the open and the report in that order. The report is read
// straight after the failed open, and must name both the setting as written and the particular
// cause.
TEST_P(CdOpenErrorTest, FailsWithACodeAndSaysWhatItTried) {
  const OpenCase& c = GetParam();
  const std::string setting = c.setting(dir);
  UseDrive(setting);
  EXPECT_EQ(Error("open cdaudio"), c.code);
  const std::string report = LastCdDriveReport();
  EXPECT_NE(report.find("[Devices] CDAudio names " + setting), std::string::npos) << report;
  EXPECT_NE(report.find(c.report), std::string::npos) << report;
  // A failed open must leave no half-open device behind: the name cdaudio is still unknown to the
  // next command.
  EXPECT_EQ(Error("status cdaudio mode"), MCIERR_UNKNOWN_DEVICE);
}

// GoogleTest wants unique case names without spaces or punctuation, and the row names have spaces,
// so the names go through CaseName together with the row's index.
INSTANTIATE_TEST_SUITE_P(Settings, CdOpenErrorTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& info) { return CaseName(info.param.name, info.index); });

// A sheet that exists but may not be read gets a code other than the one for a missing file, and
// the report carries the system's own words.
TEST_F(CdAudioTest, AnUnreadableSheetIsToldApart) {
  disc = WriteTestDisc(dir.Path(), "three", kThreeTracks);
  chmod(disc.cue.c_str(), 0);
  UseDrive(disc.cue);
  // Root reads files whatever their mode, so the case means something only where permission bits
  // bind. The object stays in scope to the end of the test, as the open must run under it.
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits cannot be made to bind here";
  EXPECT_EQ(Error("open cdaudio"), MCIERR_FILE_UNREADABLE);
  EXPECT_NE(LastCdDriveReport().find("Permission denied"), std::string::npos) << LastCdDriveReport();
}

// The sheet named in the command is a good one, so the refusal comes from naming a file in the
// command at all and not from anything in the image.
TEST_F(CdAudioTest, TheDriveComesFromTheSettingsNotFromTheCommand) {
  disc = WriteTestDisc(dir.Path(), "three", kThreeTracks);
  EXPECT_EQ(Error("open \"" + disc.cue + "\" type cdaudio alias disc"), MCIERR_UNSUPPORTED);
}

// A command an open disc must refuse. format is the time format set before the command is sent,
// since the same digits can be valid in one format and malformed in another.
struct RefusedCommand {
  const char* format;
  const char* command;
  unsigned code;
};

void PrintTo(const RefusedCommand& c, std::ostream* os) { *os << c.command; }

class CdRefusedCommandTest : public CdAudioTest, public ::testing::WithParamInterface<RefusedCommand> {};

// A refusal is checked from all sides: its code, an emptied reply, the position, the mode, and no
// notice even where the command asked for one.
TEST_P(CdRefusedCommandTest, RefusesAndChangesNothing) {
  const RefusedCommand& c = GetParam();
  OpenThreeTrackDisc();
  // The start is moved off zero, to sector 20 of track 1, so that a refused command that went back
  // to the start of the disc or the track would show in the position.
  Reply("seek cdaudio to 1:0:0:20");
  Reply(std::string("set cdaudio time format ") + c.format);
  // Filled beforehand, so that the empty string expected below proves that the refused command
  // cleared the buffer and did not merely leave it alone.
  char reply[64] = "untouched";
  EXPECT_EQ(mciSendString(c.command, reply, sizeof reply, TestWindow()), c.code);
  EXPECT_STREQ(reply, "");
  // Some rows run in msf or ms; the position is read back in tmsf so that one expected string
  // serves them all.
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:00:20");
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  // Gives a play that was started by mistake the chance to run and post something before the
  // notices are looked at.
  Render(1000);
  EXPECT_TRUE(Notices().empty());
}

// MCIERR_BAD_NUMBER is for a time with the wrong number of fields for its format, as 1:2:3:4 in
// msf; MCIERR_OUT_OF_RANGE is for a well-formed time that names no place on the disc. The disc has
// 160 + 225 + 112 = 497 sectors, about 6627 ms at 75 a second, so 7000 ms lies past its end.
INSTANTIATE_TEST_SUITE_P(
    Commands, CdRefusedCommandTest,
    ::testing::Values(RefusedCommand{"tmsf", "status cdaudio length track 4", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "status cdaudio length track 0", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "status cdaudio position track 9", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "status cdaudio mode track 1", MCIERR_UNSUPPORTED},
                      RefusedCommand{"tmsf", "seek cdaudio to 4", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "seek cdaudio to 0", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "seek cdaudio", MCIERR_MISSING_PARAMETER},
                      RefusedCommand{"tmsf", "play cdaudio from 4:0:0 to 4:0:1 notify", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "play cdaudio from 1:0:60 notify", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "play cdaudio from 1:0:0:75 notify", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "play cdaudio from 2 to 1 notify", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "play cdaudio to 99:0:0 notify", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"msf", "seek cdaudio to 99:0:0", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"msf", "seek cdaudio to 1:2:3:4", MCIERR_BAD_NUMBER},
                      RefusedCommand{"ms", "play cdaudio from 1:2", MCIERR_BAD_NUMBER},
                      RefusedCommand{"ms", "play cdaudio from 7000 notify", MCIERR_OUT_OF_RANGE},
                      RefusedCommand{"tmsf", "set cdaudio time format bytes", MCIERR_BAD_TIME_FORMAT},
                      RefusedCommand{"tmsf", "set cdaudio time format samples", MCIERR_BAD_TIME_FORMAT},
                      RefusedCommand{"tmsf", "set cdaudio audio all off", MCIERR_UNSUPPORTED},
                      RefusedCommand{"tmsf", "set cdaudio", MCIERR_MISSING_PARAMETER},
                      RefusedCommand{"tmsf", "record cdaudio", MCIERR_UNSUPPORTED},
                      RefusedCommand{"tmsf", "status cdaudio channels", MCIERR_UNSUPPORTED}),
    [](const auto& info) { return CaseName(info.param.command, info.index); });

// The failure comes in the middle of a play: the open has already accepted the file, so only the
// reading can find out that sectors are gone.
TEST_F(CdAudioTest, ASectorFileCutShortWhilePlayingEndsThePlayAsAFailure) {
  OpenThreeTrackDisc();
  // The file must be cut after the open, for a file this short would be refused there. 50 of the
  // 160 sectors of track 1 are left.
  fs::resize_file(disc.bin, 50 * 2352);
  Reply("play cdaudio from 1 to 2 notify", TestWindow());
  // Renders the whole length of track 1, so the output covers both the 50 sectors that can be read
  // and the 110 that cannot.
  const std::vector<float> out = Render(160 * 588);
  const std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_FAILURE);
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  // What could be read was played, and silence after it.
  const std::vector<float> read = disc.Frames(1, 0, 50 * 588);
  EXPECT_TRUE(std::equal(read.begin(), read.end(), out.begin()));
  EXPECT_TRUE(std::all_of(out.begin() + static_cast<std::ptrdiff_t>(read.size()), out.end(),
                          [](float s) { return s == 0.0f; }));
  // The position stays at the first sector that could not be read, 50, and does not run on to the
  // end that was asked for.
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:00:50");
}

// With no drive in the machine the open still succeeds, unlike that of a drive named in the
// setting but missing, and the device then answers as one that is not ready.
TEST_F(CdAudioTest, WithoutAnyDriveTheDeviceOpensEmpty) {
  // Asks libcdio for any real drive, since one would change every answer below. The handle belongs
  // to the caller and is destroyed before the test is skipped.
  CdIo_t* found = cdio_open(nullptr, DRIVER_DEVICE);
  if (found != nullptr) {
    cdio_destroy(found);
    GTEST_SKIP() << "this machine has a CD drive";
  }
  UseDrive("");
  Reply("open cdaudio");
  EXPECT_EQ(Reply("status cdaudio mode"), "not ready");
  EXPECT_EQ(Reply("status cdaudio media present"), "false");
  EXPECT_EQ(Reply("capability cdaudio can eject"), "false");
  // Commands that need a disc fail as not ready, while the door command is unsupported, in line
  // with the answer that the device cannot eject. Setting the time format needs no disc and goes
  // through.
  EXPECT_EQ(Error("status cdaudio number of tracks"), MCIERR_DEVICE_NOT_READY);
  EXPECT_EQ(Error("play cdaudio from 1:0:0 to 1:0:1 notify"), MCIERR_DEVICE_NOT_READY);
  EXPECT_EQ(Error("set cdaudio door open"), MCIERR_UNSUPPORTED);
  Reply("set cdaudio time format tmsf");
  // The report is filled in although the open succeeded, so it can still say why the device is
  // empty.
  EXPECT_NE(LastCdDriveReport().find("no CD drive found"), std::string::npos) << LastCdDriveReport();
  EXPECT_EQ(Reply("info cdaudio product"), "JOV300 CD audio: no CD drive");
}

}  // namespace
