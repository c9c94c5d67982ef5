// SPDX-License-Identifier: GPL-3.0-or-later
// What each command does to the notice of a play under way: the codes other
// than successful, each sent once with the device's identifier.
#include <gtest/gtest.h>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

// A command sent into a running play, the code its pending notice must end with, and the mode the
// device is in afterwards.
struct NoticeCase {
  const char* command;
  unsigned code;
  const char* modeAfter;  // nullptr when the device is gone
};

void PrintTo(const NoticeCase& c, std::ostream* os) { *os << c.command; }

class CdNoticeTest : public CdAudioTest, public ::testing::WithParamInterface<NoticeCase> {};

// The notice goes to the window that asked for it, whichever command ends the play, and none of
// the commands here asks for a notice of its own.
TEST_P(CdNoticeTest, EndsThePendingNoticeWithItsCode) {
  const NoticeCase& c = GetParam();
  OpenThreeTrackDisc();
  // Read before the command is sent, because after "close cdaudio" the name no longer leads to a
  // device, while the notice must still carry its identifier.
  const unsigned id = mciGetDeviceID("cdaudio");
  Reply("play cdaudio from 1 to 2 notify", TestWindow());
  Render(1000);
  Reply(c.command);
  std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, c.code);
  EXPECT_EQ(posted[0].deviceId, id);
  EXPECT_EQ(posted[0].window, TestWindow());
  if (c.modeAfter != nullptr) {
    EXPECT_EQ(Reply("status cdaudio mode"), c.modeAfter);
  }
  // Nothing more comes of the old play, however long the engine runs.
  Render(200 * 588);
  posted = Notices();
  EXPECT_TRUE(posted.empty() || posted[0].code == MCI_NOTIFY_SUCCESSFUL) << "a second notice for the first play";
}

// Stop, pause, opening the door and closing the device abort the play; a seek or a new play takes
// its place, so the old notice is superseded.
INSTANTIATE_TEST_SUITE_P(Commands, CdNoticeTest,
                         ::testing::Values(NoticeCase{"stop cdaudio", MCI_NOTIFY_ABORTED, "stopped"},
                                           NoticeCase{"pause cdaudio", MCI_NOTIFY_ABORTED, "paused"},
                                           NoticeCase{"seek cdaudio to 3", MCI_NOTIFY_SUPERSEDED, "stopped"},
                                           NoticeCase{"play cdaudio from 3", MCI_NOTIFY_SUPERSEDED, "playing"},
                                           NoticeCase{"set cdaudio door open", MCI_NOTIFY_ABORTED, "open"},
                                           NoticeCase{"close cdaudio", MCI_NOTIFY_ABORTED, nullptr}),
                         [](const auto& info) { return CaseName(info.param.command, info.index); });

// Two plays with a window each show that the first notice goes to the first window as superseded
// and that the second play's own notice is not lost with it.
TEST_F(CdAudioTest, ANewPlayKeepsItsOwnNotice) {
  OpenThreeTrackDisc();
  Reply("play cdaudio from 1 to 2 notify", TestWindow(1));
  Reply("play cdaudio from 3:0:1:0 notify", TestWindow(2));
  std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(1));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUPERSEDED);
  // The second play starts one second, or 75 sectors, into track 3, which has 112, so 37 sectors
  // bring it exactly to its end.
  Render(37 * 588);
  posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(2));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

}  // namespace
