// SPDX-License-Identifier: GPL-3.0-or-later
// Completion notices: which code a pending play's notice arrives with when
// another command ends or replaces it, and that each notify brings exactly one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "tests/mci/mci_fixture.h"

namespace {

// Starts plays that ask for a notice, interrupts them or lets them run out, and checks what the
// notice recorder has collected. The engine advances by the frames a test renders, so each test
// decides exactly when a play ends. Different window handles tell the notice of one command from
// that of the next. Taking the notices also empties the recorder, so a later check sees only what
// came since.
struct InterruptCase {
  const char* command;
  unsigned code;
};

void PrintTo(const InterruptCase& c, std::ostream* os) { *os << c.command; }

class InterruptTest : public MciTest, public ::testing::WithParamInterface<InterruptCase> {};

TEST_P(InterruptTest, PendingPlayNoticeArrivesOnceWithItsCode) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  const unsigned id = mciGetDeviceID("tape1");
  Reply("play tape1 notify", TestWindow(1));
  // 1000 of the file's 4410 frames leave the play unfinished, so no notice is due yet.
  engine->RenderFrames(1000);
  ASSERT_TRUE(notices.Take().empty());

  // Window 2 goes along with every case, with or without notify, so a notice for window 1 can only
  // come from the first play.
  Reply(GetParam().command, TestWindow(2));
  std::vector<PostedNotice> posted = notices.Take();
  ASSERT_FALSE(posted.empty());
  EXPECT_EQ(posted[0].window, TestWindow(1));
  EXPECT_EQ(posted[0].code, GetParam().code);
  EXPECT_EQ(posted[0].deviceId, id);
  // Whatever follows is the new command's own notice, never the first play's again.
  std::vector<PostedNotice> rest(posted.begin() + 1, posted.end());
  // 8000 frames are more than the whole file, so a replacement play from 0 also reaches its end
  // here, and a late second notice for window 1 would show up.
  engine->RenderFrames(8000);
  for (const PostedNotice& notice : notices.Take()) rest.push_back(notice);
  for (const PostedNotice& notice : rest) EXPECT_EQ(notice.window, TestWindow(2));
}

// Stop, pause and close abort the pending notice, while seek and a new play supersede it even
// without notify of their own. The status case shows that a command which leaves the play alone
// still supersedes the notice when it carries notify.
INSTANTIATE_TEST_SUITE_P(Commands, InterruptTest,
                         ::testing::Values(InterruptCase{"stop tape1", MCI_NOTIFY_ABORTED},
                                           InterruptCase{"pause tape1", MCI_NOTIFY_ABORTED},
                                           InterruptCase{"close tape1", MCI_NOTIFY_ABORTED},
                                           InterruptCase{"close all", MCI_NOTIFY_ABORTED},
                                           InterruptCase{"seek tape1 to start", MCI_NOTIFY_SUPERSEDED},
                                           InterruptCase{"seek tape1 to 50 notify", MCI_NOTIFY_SUPERSEDED},
                                           InterruptCase{"play tape1 from 0", MCI_NOTIFY_SUPERSEDED},
                                           InterruptCase{"play tape1 from 0 notify", MCI_NOTIFY_SUPERSEDED},
                                           InterruptCase{"play tape1 from 50 to 50 notify", MCI_NOTIFY_SUPERSEDED},
                                           InterruptCase{"status tape1 mode notify", MCI_NOTIFY_SUPERSEDED}),
                         [](const auto& info) { return CaseName(info.param.command, info.index); });

class NoticeTest : public MciTest {};

TEST_F(NoticeTest, NewPlayWithNotifyEndsSuccessfully) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  Reply("play tape1 notify", TestWindow(1));
  engine->RenderFrames(100);
  Reply("play tape1 from 0 notify", TestWindow(2));
  // The second play starts over at 0, so it needs all 4410 frames, whatever the first had already
  // played.
  engine->RenderFrames(4410);
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUPERSEDED);
  EXPECT_EQ(posted[1].window, TestWindow(2));
  EXPECT_EQ(posted[1].code, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(NoticeTest, CommandsThatEndAtOnceNotifyAtOnce) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  Reply("seek tape1 to 20 notify", TestWindow());
  Reply("set tape1 time format ms notify", TestWindow());
  Reply("stop tape1 notify", TestWindow());
  // No frames were rendered, so these three notices came from the commands themselves and not from
  // the clock.
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 3u);
  for (const PostedNotice& notice : posted) EXPECT_EQ(notice.code, MCI_NOTIFY_SUCCESSFUL);
}

// A play or recording of an empty range ends as it starts: its notice comes at once.
TEST_F(NoticeTest, AnEmptyRangeNotifiesAtOnce) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  Reply("open new type waveaudio alias tape2 buffer 4");
  for (const char* command : {"play tape1 from 50 to 50 notify", "record tape2 from 0 to 0 notify"}) {
    Reply(command, TestWindow(2));
    const std::vector<PostedNotice> posted = notices.Take();
    ASSERT_EQ(posted.size(), 1u) << command;
    EXPECT_EQ(posted[0].window, TestWindow(2)) << command;
    EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL) << command;
  }
}

TEST_F(NoticeTest, NoWindowNoNotice) {
  OpenWave(MakeFile("a.wav", 2, 44100, 441), "tape1");
  Reply("play tape1 notify", nullptr);
  // 1000 frames take the 441-frame play past its end, the point where a notice would be posted if
  // a window had been given.
  engine->RenderFrames(1000);
  EXPECT_TRUE(notices.Take().empty());
}

TEST_F(NoticeTest, FailedCommandBringsNoNotice) {
  OpenWave(MakeFile("a.wav", 2, 44100, 441), "tape1");
  char reply[16];
  // The file lasts 10 ms, so 99999 lies far behind its end. The command is sent directly because
  // Reply expects success and Error passes no window.
  EXPECT_EQ(mciSendString("play tape1 to 99999 notify", reply, sizeof reply, TestWindow()), MCIERR_OUT_OF_RANGE);
  engine->RenderFrames(1000);
  EXPECT_TRUE(notices.Take().empty());
}

TEST_F(NoticeTest, ResumeWithNotifyReportsTheEnd) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  Reply("play tape1 notify", TestWindow(1));
  engine->RenderFrames(1000);
  Reply("pause tape1");
  Reply("resume tape1 notify", TestWindow(2));
  // The pause came after 1000 frames, so 3410 remain. Rendering 3409 stops one short, and the only
  // notice is the one the pause aborted.
  engine->RenderFrames(3409);
  std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_ABORTED);
  // The last frame completes the resumed play, and its notice goes to the window given with
  // resume.
  engine->RenderFrames(1);
  posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(2));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

}  // namespace
