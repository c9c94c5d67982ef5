// SPDX-License-Identifier: GPL-3.0-or-later
// A CD drive chosen in the Devices dialog, on the real cdaudio device: taken
// at once when no disc plays, else once the disc stops; a drive that is not
// there is refused and nothing changes.
#include <gtest/gtest.h>

#include "cd/cd_player.h"
#include "devices/devices_dialog.h"
#include "platform/media/cd_settings.h"
#include "platform/profile/profile.h"
#include "platform/window/dialog.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/cd/cd_rack.h"

namespace {

class DevicesDrive : public CdRackTest {
 protected:
  void TearDown() override {
    OverrideCdDriveSetting("");
    CdRackTest::TearDown();
  }

  // The rack menu's Devices..., the path typed as the CD drive, OK (and
  // Cancel after it, for a dialog that stays).
  void ChooseDrive(const std::string& path) {
    ui.ChooseMenuCommand(kRackDevices);
    ui.AnswerDialog(kDevicesDialog, [path](WindowHandle dialog) {
      TypeDlgItemText(dialog, kDevicesCdDrive, path.c_str());
      ClickDlgButton(dialog, IDOK);
      ClickDlgButton(dialog, IDCANCEL);
    });
    PostMessage(Rack.mainWindow, WM_RBUTTONUP, 0, MakeLParam(200, 5));
    Settle();
  }

  static std::string DriveSetting() {
    char value[4096] = "";
    GetPrivateProfileString("Devices", "CDAudio", "", value, sizeof value, "jov.ini");
    return value;
  }

  TestDisc WriteFiveTracks() { return WriteTestDisc(dir.Path(), "second", {{100}, {100}, {100}, {100}, {100}}); }
};

TEST_F(DevicesDrive, ANewDriveIsTakenAtOnceWhenNoDiscPlaysAndReplacesOneChosenForTheRun) {
  const TestDisc first = WriteTestDisc(dir.Path(), "first", kThreeTracks);
  const TestDisc second = WriteFiveTracks();
  OverrideCdDriveSetting(first.cue);  // as a disc image named on the command line
  Start();
  ASSERT_EQ(Cd.trackCount, 3);
  ChooseDrive(second.cue);
  EXPECT_EQ(Cd.trackCount, 5);
  EXPECT_EQ(DriveSetting(), second.cue);
  EXPECT_EQ(CdDriveSettingSource(), "[Devices] CDAudio");
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(DevicesDrive, WhileADiscPlaysTheNewDriveWaitsUntilItStops) {
  InsertDisc(kThreeTracks, "first");
  const TestDisc second = WriteFiveTracks();
  Start();
  Command(kCdPlay);
  Play(4410);
  ChooseDrive(second.cue);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "The CD drive changes when the disc stops.");
  EXPECT_EQ(DriveSetting(), second.cue);
  Tick();
  EXPECT_EQ(Cd.trackCount, 3);
  EXPECT_EQ(Mode(), "playing");
  Command(kCdPause);
  Tick();
  EXPECT_EQ(Cd.trackCount, 3) << "a paused disc is still the one in hand";
  Command(kCdStop);
  Tick();
  EXPECT_EQ(Cd.trackCount, 5);
}

TEST_F(DevicesDrive, ADriveThatIsNotThereIsRefusedAndNothingChanges) {
  InsertDisc(kThreeTracks, "first");
  Start();
  ChooseDrive("/dev/no-such-cd-drive");
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_NE(ui.messageBoxes()[0].text.find("/dev/no-such-cd-drive cannot be found"), std::string::npos)
      << ui.messageBoxes()[0].text;
  EXPECT_EQ(DriveSetting(), disc.cue);
  EXPECT_EQ(Cd.trackCount, 3);
}

}  // namespace
