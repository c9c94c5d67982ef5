// SPDX-License-Identifier: GPL-3.0-or-later
// The files of a disc image: a FILE line naming a sector file by another
// name or in another folder (written with either separator), a missing
// CDTEXTFILE, either byte order, a setting relative to the configuration
// folder, and an image read where it lies with nothing left in the temporary
// folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/core/config_dir.h"
#include "platform/mci/mci.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

namespace fs = std::filesystem;

// What the sheet says and where the sectors really lie are given apart, so a row can make the two
// disagree.
struct FileLineCase {
  const char* name;
  const char* fileLine;     // "@" stands for the scratch folder
  const char* binPath;      // from the scratch folder
  const char* sheetFolder;  // from the scratch folder
};

void PrintTo(const FileLineCase& c, std::ostream* os) { *os << c.name; }

class CdFileLineTest : public CdAudioTest, public ::testing::WithParamInterface<FileLineCase> {};

// Writes a disc whose FILE line and sector file are chosen separately, then plays from it;
// matching samples prove that the right file was found and not just that the open succeeded.
TEST_P(CdFileLineTest, FindsTheSectorFileTheSheetNames) {
  const FileLineCase& c = GetParam();
  std::string fileLine = c.fileLine;
  // An absolute name cannot stand in the table, as the scratch folder is known only at run time:
  // "@/elsewhere/x.bin" becomes that folder's path followed by "/elsewhere/x.bin".
  if (fileLine.front() == '@') fileLine = dir.Path() + fileLine.substr(1);
  fs::create_directories(fs::path(dir.File(c.binPath)).parent_path());
  TestDiscOptions options;
  options.fileLine = fileLine;
  // Every row also names a CD-Text file that does not exist, so each open shows that its absence
  // is no error.
  options.extraHeader = "TITLE \"Test\"\nCDTEXTFILE \"no such file.cdt\"\n";
  const std::string sheetFolder = dir.File(c.sheetFolder);
  fs::create_directories(sheetFolder);
  // The last argument puts the sectors at binPath, whatever the FILE line says.
  disc = WriteTestDisc(sheetFolder, "album", kThreeTracks, options, dir.File(c.binPath));
  UseDrive(disc.cue);
  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
  // Takes and drops the output so far, so that the comparison below starts at the first frame of
  // the play.
  engine->TakeRenderedOutput();
  Reply("play cdaudio from 2 to 3");
  EXPECT_EQ(Render(3 * 588), disc.Frames(2, 0, 3 * 588));
}

// From a/b, "../../x/long.bin" leads to x/long.bin. In "moved beside its sheet" the name leads to
// a/rips/long.bin, which does not exist, and the file is found by its last part in the sheet's own
// folder; the name with a drive letter is found the same way.
INSTANTIATE_TEST_SUITE_P(
    Names, CdFileLineTest,
    ::testing::Values(FileLineCase{"another name", "Album (Disc 1).bin", "Album (Disc 1).bin", "."},
                      FileLineCase{"with a drive letter", "C:\\Rips\\Album.BIN", "Album.BIN", "."},
                      FileLineCase{"in a subfolder", "bins/a.bin", "bins/a.bin", "."},
                      FileLineCase{"in a subfolder, other system", "bins\\a.bin", "bins/a.bin", "."},
                      FileLineCase{"up and over", "../../x/long.bin", "x/long.bin", "a/b"},
                      FileLineCase{"up and over, other system", "..\\..\\x\\long.bin", "x/long.bin", "a/b"},
                      FileLineCase{"moved beside its sheet", "..\\rips\\long.bin", "a/b/long.bin", "a/b"},
                      FileLineCase{"absolute", "@/elsewhere/x.bin", "elsewhere/x.bin", "."}),
    [](const auto& info) { return CaseName(info.param.name, info.index); });

// Both passes expect the same samples from the same tracks, so sectors read in the wrong byte
// order would fail the comparison.
TEST_F(CdAudioTest, PlaysEitherByteOrder) {
  for (bool bigEndian : {false, true}) {
    TestDiscOptions options;
    options.bigEndian = bigEndian;
    disc = WriteTestDisc(dir.Path(), bigEndian ? "motorola" : "binary", kThreeTracks, options);
    UseDrive(disc.cue);
    Reply("open cdaudio");
    engine->TakeRenderedOutput();
    Reply("play cdaudio");
    EXPECT_EQ(Render(5 * 588), disc.Frames(1, 0, 5 * 588)) << (bigEndian ? "MOTOROLA" : "BINARY");
    // The device must be closed before the next pass, which opens cdaudio again under another
    // setting.
    Reply("close cdaudio");
  }
}

// The disc is written below the configuration folder while the setting gives only
// "discs/three.cue", so the number of tracks can be read only if the name is resolved against that
// folder.
TEST_F(CdAudioTest, ARelativeSettingIsTakenFromTheConfigurationFolder) {
  const std::string folder = ConfigDirectory() + "/discs";
  fs::create_directories(folder);
  disc = WriteTestDisc(folder, "three", kThreeTracks);
  UseDrive("discs/three.cue");
  Reply("open cdaudio");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
}

TEST_F(CdAudioTest, AnImageIsReadWhereItLiesWithNothingInTheTemporaryFolder) {
  // Whatever a program made there for an image, a kill would leave behind.
  const std::string temporary = dir.File("tmp");
  fs::create_directories(temporary);
  const char* old = std::getenv("TMPDIR");
  // The value is copied because the setenv below may invalidate the pointer that getenv returned;
  // afterwards old serves only to tell whether the variable was set.
  const std::string saved = old != nullptr ? old : "";
  setenv("TMPDIR", temporary.c_str(), 1);
  disc = WriteTestDisc(dir.Path(), "three", kThreeTracks);
  UseDrive(disc.cue);
  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  engine->TakeRenderedOutput();
  Reply("play cdaudio from 3");
  EXPECT_EQ(Render(2 * 588), disc.Frames(3, 0, 2 * 588));
  // Opening and closing the door takes the disc out and puts it back, so the image has to be
  // usable a second time without a temporary copy.
  Reply("set cdaudio door open");
  Reply("set cdaudio door closed");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
  // Looked at while the device is still open, so a file that would be removed on close is caught
  // as well.
  EXPECT_TRUE(fs::is_empty(temporary));
  Reply("close cdaudio");
  // The environment belongs to the whole process; a variable that was not set before is removed
  // again and not left empty.
  if (old != nullptr)
    setenv("TMPDIR", saved.c_str(), 1);
  else
    unsetenv("TMPDIR");
}

}  // namespace
