// SPDX-License-Identifier: GPL-3.0-or-later
// A drive chosen for one run (a disc image named on the command line) in
// place of the setting: the device opens on it, the settings file keeps its
// own drive, an open device keeps the drive it has, and the choice's failure
// names the choice, not the setting.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/mci/mci.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/cd_drive.h"
#include "platform/media/cd_settings.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

// Sets a drive for one run with OverrideCdDriveSetting and checks it against the drive in the
// settings file. The two images differ in their number of tracks, three in the setting and two in
// the choice, so the track count tells which one the device opened. The choice outlives a test
// unless cleared, so TearDown ends it with an empty string. It also closes the device without
// checking the result, since some tests end with it already closed.
class CdDriveChoiceTest : public CdAudioTest {
 protected:
  void SetUp() override {
    setting_ = WriteTestDisc(dir.Path(), "set", kThreeTracks);
    chosen_ = WriteTestDisc(dir.Path(), "chosen", {{100}, {80}});
    UseDrive(setting_.cue);
  }
  void TearDown() override {
    OverrideCdDriveSetting("");
    mciSendString("close cdaudio", nullptr, 0, nullptr);
    CdAudioTest::TearDown();
  }
  std::string SettingsText() const {
    std::ifstream in(dir.File("config/jov300/jov.ini"), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // Opens and closes the device on each call, because the drive is picked at open; a device left
  // open would go on reporting its old disc.
  std::string Tracks() {
    Reply("open cdaudio");
    const std::string tracks = Reply("status cdaudio number of tracks");
    Reply("close cdaudio");
    return tracks;
  }

  TestDisc setting_;
  TestDisc chosen_;
};

TEST_F(CdDriveChoiceTest, TheChosenImageIsTheDriveUntilTheChoiceEnds) {
  // Kept whole to compare after the choice is made, so that any write to the file shows up, not
  // just a changed drive.
  const std::string settings = SettingsText();
  ASSERT_NE(settings.find(setting_.cue), std::string::npos) << settings;
  EXPECT_EQ(Tracks(), "3");

  OverrideCdDriveSetting(chosen_.cue);
  EXPECT_EQ(ReadCdDriveSetting(), chosen_.cue);
  EXPECT_EQ(Tracks(), "2");
  EXPECT_NE(LastCdDriveReport().find("the drive chosen for this run names " + chosen_.cue), std::string::npos)
      << LastCdDriveReport();
  EXPECT_EQ(SettingsText(), settings) << "the choice must never be written";

  OverrideCdDriveSetting("");
  EXPECT_EQ(ReadCdDriveSetting(), setting_.cue);
  EXPECT_EQ(Tracks(), "3");
}

TEST_F(CdDriveChoiceTest, AnOpenDeviceKeepsItsDriveUntilItIsOpenedAgain) {
  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  // Made while the device is open: the count stays 3 and the sound still comes from the first
  // image. Only the close and open below move to the chosen one.
  OverrideCdDriveSetting(chosen_.cue);
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
  engine->TakeRenderedOutput();
  Reply("play cdaudio from 2 to 3");
  // Both images have a track 2, so playing it succeeds on either; the samples show which disc is
  // read.
  EXPECT_EQ(Render(588), setting_.Frames(2, 0, 588));
  Reply("close cdaudio");

  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "2");
  engine->TakeRenderedOutput();
  Reply("play cdaudio from 2");
  EXPECT_EQ(Render(588), chosen_.Frames(2, 0, 588));
}

TEST_F(CdDriveChoiceTest, AChosenImageThatIsGoneFailsTheOpenAndIsNamed) {
  // This path is named but never written, so the open has no file to find.
  const std::string gone = dir.File("gone.cue");
  OverrideCdDriveSetting(gone);
  EXPECT_EQ(Error("open cdaudio"), MCIERR_FILE_NOT_FOUND);
  const std::string report = LastCdDriveReport();
  EXPECT_NE(report.find("the drive chosen for this run names " + gone), std::string::npos) << report;
  // The report must not point the user to the settings key, whose image is present.
  EXPECT_EQ(report.find("[Devices] CDAudio"), std::string::npos) << report;
}

}  // namespace
