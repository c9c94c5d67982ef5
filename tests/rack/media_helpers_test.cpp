// SPDX-License-Identifier: GPL-3.0-or-later
// The routines every player uses around media commands: the MCI error box
// and the file-name routines.
#include <gtest/gtest.h>

#include <cstddef>

#include "platform/window/message_box.h"
#include "rack/media_helpers.h"
#include "tests/support/fake_media_control.h"
#include "tests/support/recording_ui_driver.h"

namespace {

// Checks which text and flags the MCI error box shows, and where the name and the extension start
// in a path. MciErrorBox takes only an error number, so the fake device and the recording driver
// have to be alive before it is called; its boxes then appear in ui.
TEST(MciErrorBox, ShowsTheDeviceTextOrAFallback) {
  FakeMediaControl mci;
  RecordingUiDriver ui;
  MciErrorBox(263);
  MciErrorBox(0xDEAD);
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "error 263");
  EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
  EXPECT_EQ(ui.messageBoxes()[0].flags, static_cast<unsigned>(MB_ICONWARNING));
  EXPECT_EQ(ui.messageBoxes()[1].text, "Unknow Error");
}

TEST(MciErrorBox, SaysWhichFileAndWhyWhenTheDeviceTold) {
  FakeMediaControl mci;
  RecordingUiDriver ui;
  mci.errorDetail =
      "the cue sheet /discs/a.cue is not one this drive can play: line 4: TRACK 3 does not follow track 1";
  MciErrorBox(263);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "error 263\n\n" + mci.errorDetail);
}

struct NameCase {
  const char* path;
  std::size_t nameStart;
  std::size_t extensionStart;
};

class FileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(FileNames, StartOfNameAndExtension) {
  const NameCase& c = GetParam();
  const std::size_t start = FileNameStart(c.path);
  EXPECT_EQ(start, c.nameStart);
  EXPECT_EQ(ExtensionStart(c.path, start), c.extensionStart);
}

// Positions count from 0, and the extension starts after its dot: in the first path A.WAV begins
// at 10 and WAV at 12. The first dot of the name decides, so a.b.wav gives 10, the b. Without a
// dot the result is the path's length, and a dot in a folder name does not count.
INSTANTIATE_TEST_SUITE_P(Paths, FileNames,
                         ::testing::Values(NameCase{"C:\\SOUNDS\\A.WAV", 10, 12}, NameCase{"/home/u/a.b.wav", 8, 10},
                                           NameCase{"UNTITLED.WAV", 0, 9}, NameCase{"/music/noext", 7, 12},
                                           NameCase{"/music.d/x", 9, 10}, NameCase{"/dir/", 5, 5}, NameCase{"", 0, 0}));

}  // namespace
