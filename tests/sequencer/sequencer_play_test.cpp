// SPDX-License-Identifier: GPL-3.0-or-later
// The sequencer's transport on the manual clock: positions after rendered
// frames, seeks, ranges, the end of a play and its notice, the other notice
// codes, pause and resume, and waiting.
#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

// Drives one open song of 1500 ms by command strings and moves time by rendering frames, 44100 to
// the second, so that positions and notices can be checked to the frame. Each test starts with the
// device open and stopped at 0. Notices go to a test window, and reading them through
// OneNoticeCode also takes them out of the recorder, so a later look sees only what came since.
class SequencerPlayTest : public SequencerTest {
 protected:
  void SetUp() override {
    SequencerTest::SetUp();
    OpenMidi(MakeFile("tempo.mid", TempoChangeSong()));
    // Kept for the whole test because a closed device can no longer be looked up by its alias,
    // while its last notice still carries this id.
    id = mciGetDeviceID("mymidi");
  }

  // The one notice posted since the last look, checked to be the device's own.
  unsigned OneNoticeCode() {
    const std::vector<PostedNotice> posted = notices.Take();
    // A gtest ASSERT cannot stand in a function that returns a value, so a wrong count is recorded
    // this way, and posted[0] is not read when there is none.
    if (posted.size() != 1) {
      ADD_FAILURE() << posted.size() << " notices";
      return 0;
    }
    EXPECT_EQ(posted[0].message, MM_MCINOTIFY);
    EXPECT_EQ(posted[0].window, TestWindow());
    EXPECT_EQ(posted[0].deviceId, id);
    return posted[0].code;
  }

  unsigned id = 0;
};

struct PositionCase {
  std::size_t rendered;
  const char* position;
  const char* mode;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.rendered << " frames"; }

class SequencerPositionTest : public SequencerPlayTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(SequencerPositionTest, FollowsRenderedFrames) {
  Reply("play mymidi");
  engine->RenderFrames(GetParam().rendered);
  EXPECT_EQ(Reply("status mymidi position"), GetParam().position);
  EXPECT_EQ(Reply("status mymidi mode"), GetParam().mode);
}

// Positions are cut to whole milliseconds: 4409 frames are 99.98 ms and read 99, 4410 read 100.
// The play ends at frame 66150, and rendering on to 90000 moves nothing.
INSTANTIATE_TEST_SUITE_P(Frames, SequencerPositionTest,
                         ::testing::Values(PositionCase{0, "0", "playing"}, PositionCase{4409, "99", "playing"},
                                           PositionCase{4410, "100", "playing"}, PositionCase{44100, "1000", "playing"},
                                           PositionCase{55125, "1250", "playing"},
                                           PositionCase{66149, "1499", "playing"},
                                           PositionCase{66150, "1500", "stopped"},
                                           PositionCase{90000, "1500", "stopped"}),
                         [](const auto& info) { return std::to_string(info.param.rendered) + "_frames"; });

TEST_F(SequencerPlayTest, SeekSetsThePositionAndPlayGoesOnFromThere) {
  Reply("seek mymidi to end");
  EXPECT_EQ(Reply("status mymidi position"), "1500");
  Reply("seek mymidi to start");
  EXPECT_EQ(Reply("status mymidi position"), "0");
  // All of these but 1500 fall between frames: 7 ms is 308.7 frames, and a place kept as frame 308
  // would read back as 6.
  for (int ms : {1, 7, 333, 999, 1001, 1499, 1500}) {
    Reply("seek mymidi to " + std::to_string(ms));
    EXPECT_EQ(Reply("status mymidi position"), std::to_string(ms));
  }
  // A seek during a play stops it where it lands.
  Reply("play mymidi from 0");
  engine->RenderFrames(4410);
  Reply("seek mymidi to 1250");
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
  // The stopped song stays at 1250 while time passes, and the next play takes it up there: 100 ms
  // more make 1350.
  engine->RenderFrames(4410);
  EXPECT_EQ(Reply("status mymidi position"), "1250");
  Reply("play mymidi");
  engine->RenderFrames(4410);
  EXPECT_EQ(Reply("status mymidi position"), "1350");
}

TEST_F(SequencerPlayTest, PlayFromToEndsAtItsEndWithTheSuccessfulNotice) {
  Reply("play mymidi from 1000 to 1200 notify", TestWindow());
  // The range of 200 ms is 8820 frames. One frame short of that there is no notice and the
  // position reads 1199; the next frame brings the end.
  engine->RenderFrames(8819);
  EXPECT_TRUE(notices.Take().empty());
  EXPECT_EQ(Reply("status mymidi position"), "1199");
  engine->RenderFrames(1);
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status mymidi position"), "1200");
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
  engine->RenderFrames(4410);
  EXPECT_EQ(Reply("status mymidi position"), "1200");
}

TEST_F(SequencerPlayTest, RestsAtTheEndUntilSoughtAndThenPlaysAgain) {
  Reply("play mymidi notify", TestWindow());
  engine->RenderFrames(66149);
  EXPECT_TRUE(notices.Take().empty());
  engine->RenderFrames(1);
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);
  engine->RenderFrames(44100);
  EXPECT_EQ(Reply("status mymidi position"), "1500");
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");

  // At the end there is nothing left to play: done at once.
  Reply("play mymidi notify", TestWindow());
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);

  Reply("seek mymidi to start");
  Reply("play mymidi notify", TestWindow());
  EXPECT_EQ(Reply("status mymidi mode"), "playing");
  engine->RenderFrames(66150);
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);
}

struct EndingCase {
  const char* command;
  unsigned code;
};

void PrintTo(const EndingCase& c, std::ostream* os) { *os << c.command; }

class SequencerEndingTest : public SequencerPlayTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(SequencerEndingTest, EndsThePendingNoticeWithItsCode) {
  Reply("play mymidi notify", TestWindow());
  engine->RenderFrames(4410);
  // The play is 100 ms in and its notice is still owed. Stop, pause and close abort it; a seek or
  // a new play supersedes it.
  Reply(GetParam().command);
  EXPECT_EQ(OneNoticeCode(), GetParam().code);
  // The play that was ended sends nothing more, whatever follows.
  engine->RenderFrames(70000);
  // The frames just rendered outlast even the play begun again from 0, which ends after 66150 and
  // asked for no notice.
  for (const PostedNotice& notice : notices.Take()) EXPECT_NE(notice.window, TestWindow());
}

INSTANTIATE_TEST_SUITE_P(Commands, SequencerEndingTest,
                         ::testing::Values(EndingCase{"stop mymidi", MCI_NOTIFY_ABORTED},
                                           EndingCase{"pause mymidi", MCI_NOTIFY_ABORTED},
                                           EndingCase{"seek mymidi to 500", MCI_NOTIFY_SUPERSEDED},
                                           EndingCase{"play mymidi from 0", MCI_NOTIFY_SUPERSEDED},
                                           EndingCase{"close mymidi", MCI_NOTIFY_ABORTED}),
                         [](const auto& info) { return CaseName(info.param.command, info.index); });

TEST_F(SequencerPlayTest, PauseKeepsThePlaceAndResumeOrPlayGoesOn) {
  Reply("play mymidi");
  engine->RenderFrames(22050);
  Reply("pause mymidi");
  EXPECT_EQ(Reply("status mymidi mode"), "paused");
  // Half a second rendered during the pause must not count, so the position stays at 500.
  engine->RenderFrames(22050);
  EXPECT_EQ(Reply("status mymidi position"), "500");
  Reply("resume mymidi");
  EXPECT_EQ(Reply("status mymidi mode"), "playing");
  engine->RenderFrames(22050);
  EXPECT_EQ(Reply("status mymidi position"), "1000");

  // The deck resumes a paused play with "play".
  Reply("pause mymidi");
  Reply("play mymidi notify", TestWindow());
  // The play goes on from 1000, so two steps of 250 ms reach the end at 1500.
  engine->RenderFrames(11025);
  EXPECT_EQ(Reply("status mymidi position"), "1250");
  engine->RenderFrames(11025);
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(SequencerPlayTest, PlayDuringAPlayGoesOnWithoutABreak) {
  // The two plays notify different windows, which tells whose notice was posted.
  Reply("play mymidi notify", TestWindow(2));
  engine->RenderFrames(4410);
  // Without "from" the new play takes over at 100 ms, and two steps of 100 ms bring it to its own
  // end at 300.
  Reply("play mymidi to 300 notify", TestWindow());
  const std::vector<PostedNotice> superseded = notices.Take();
  ASSERT_EQ(superseded.size(), 1u);
  EXPECT_EQ(superseded[0].window, TestWindow(2));
  EXPECT_EQ(superseded[0].code, MCI_NOTIFY_SUPERSEDED);
  engine->RenderFrames(4410);
  EXPECT_EQ(Reply("status mymidi position"), "200");
  engine->RenderFrames(4410);
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status mymidi position"), "300");
}

TEST_F(SequencerPlayTest, ResumeWithNothingPausedIsDoneAtOnce) {
  // The notice comes without a frame being rendered, and the resume must not start a play.
  Reply("resume mymidi notify", TestWindow());
  EXPECT_EQ(OneNoticeCode(), MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
}

TEST_F(SequencerPlayTest, PlayWaitReturnsAtTheEnd) {
  // The test renders no frames itself, so the 500 ms left must pass before this command returns.
  Reply("play mymidi from 1000 wait");
  EXPECT_EQ(Reply("status mymidi position"), "1500");
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
}

}  // namespace
