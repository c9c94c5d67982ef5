// SPDX-License-Identifier: GPL-3.0-or-later
// Playing on the manual clock: positions after rendered frames, one track
// as the player plays it, times past a track's end, pause and resume, seeks,
// data tracks, and the CD line's gain.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/media/line_gain.h"
#include "tests/cdaudio/cd_fixture.h"

namespace {

// Stereo frames in one sector: 2352 bytes at 4 bytes a frame. With 75 sectors a second this makes
// 44100 frames a second.
constexpr std::size_t kSector = 588;

// Asks for exact zeros, not for quiet; an empty vector counts as silent too.
bool Silent(const std::vector<float>& out) {
  return std::all_of(out.begin(), out.end(), [](float s) { return s == 0.0f; });
}

struct PositionCase {
  const char* play;
  std::size_t frames;
  const char* position;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.play << " + " << c.frames; }

class CdPositionTest : public CdAudioTest, public ::testing::WithParamInterface<PositionCase> {};

// The position counts whole sectors that have been rendered, so it changes only when a sector's
// last frame is out.
TEST_P(CdPositionTest, PositionFollowsRenderedFrames) {
  const PositionCase& c = GetParam();
  OpenThreeTrackDisc();
  Reply(c.play);
  Render(c.frames);
  EXPECT_EQ(Reply("status cdaudio position"), c.position);
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
}

// 78 sectors and 5 frames into track 2 are one second and 3 sectors, 02:00:01:03; the 5 frames do
// not count. Track 2 has 225 sectors, so 227 from its start are 2 into track 3.
INSTANTIATE_TEST_SUITE_P(Frames, CdPositionTest,
                         ::testing::Values(PositionCase{"play cdaudio from 2 to 3", 0, "02:00:00:00"},
                                           PositionCase{"play cdaudio from 2 to 3", kSector - 1, "02:00:00:00"},
                                           PositionCase{"play cdaudio from 2 to 3", kSector, "02:00:00:01"},
                                           PositionCase{"play cdaudio from 2 to 3", kSector * 78 + 5, "02:00:01:03"},
                                           PositionCase{"play cdaudio from 2", kSector * 227, "03:00:00:02"},
                                           PositionCase{"play cdaudio from 1:0:1:5 to 3", kSector * 10, "01:00:01:15"}),
                         [](const auto& info) {
                           // Several rows share the same play command, so the frame count is added
                           // to tell their names apart.
                           return CaseName(info.param.play, info.index) + "_" + std::to_string(info.param.frames);
                         });

TEST_F(CdAudioTest, PlaysOneTrackAsThePlayerDoesAndNotifiesAtItsEnd) {
  OpenThreeTrackDisc();
  const unsigned id = mciGetDeviceID("cdaudio");
  // T, T, M, S with M:S the length of track 2 (00:03:00).
  Reply("play cdaudio from 2:0:0 to 2:0:3 notify", TestWindow());
  // Stops one frame short of the end, 225 * 588 - 1 = 132299 frames. Sector 224 of the track is
  // then still being played, which reads as 2 seconds and 74, and no notice may have come yet.
  std::vector<float> out = Render(225 * kSector - 1);
  EXPECT_TRUE(Notices().empty());
  EXPECT_EQ(Reply("status cdaudio position"), "02:00:02:74");
  // The single frame that completes the play must also bring its notice; one frame is all the
  // tolerance there is.
  const std::vector<float> last = Render(1);
  out.insert(out.end(), last.begin(), last.end());
  const std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow());
  EXPECT_EQ(posted[0].message, MM_MCINOTIFY);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(posted[0].deviceId, id);
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  EXPECT_EQ(out, disc.Frames(2, 0, 225 * kSector));
  EXPECT_TRUE(Silent(Render(2000)));
}

struct PastEndCase {
  const char* play;
  unsigned track;
  const char* positionAfter;
};

void PrintTo(const PastEndCase& c, std::ostream* os) { *os << c.play; }

class CdPastEndTest : public CdAudioTest, public ::testing::WithParamInterface<PastEndCase> {};

// A length read to the second with its seconds 0 turned to 59 (the player's
// reading) names a time past the track's end: it still means the track's end.
TEST_P(CdPastEndTest, ATimePastTheTracksEndMeansItsEnd) {
  const PastEndCase& c = GetParam();
  OpenThreeTrackDisc();
  Reply(c.play, TestWindow());
  // Tracks are numbered from 1 but the table is indexed from 0.
  const std::size_t frames = kThreeTracks[c.track - 1].sectors * kSector;
  const std::vector<float> out = Render(frames - 1);
  EXPECT_TRUE(Notices().empty());
  Render(1);
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(out, disc.Frames(c.track, 0, frames - 1));
  EXPECT_EQ(Reply("status cdaudio position"), c.positionAfter);
}

// 1:1:0 is 4500 sectors into a track of 160, so the play ends with the track. The end of track 1
// is the start of track 2 and reads so; after track 3 nothing follows, so its end reads as its own
// length, 112 sectors or 01:37.
INSTANTIATE_TEST_SUITE_P(Ends, CdPastEndTest,
                         ::testing::Values(PastEndCase{"play cdaudio from 1:0:0 to 1:1:0 notify", 1, "02:00:00:00"},
                                           PastEndCase{"play cdaudio from 3:0:0 to 3:0:59 notify", 3, "03:00:01:37"}),
                         [](const auto& info) { return "track" + std::to_string(info.param.track); });

// endSector counts from the start of the disc, not of the track, as the expected samples are taken
// with DiscFrames.
struct ResumeCase {
  const char* resume;
  std::uint32_t endSector;
};

void PrintTo(const ResumeCase& c, std::ostream* os) { *os << c.resume; }

class CdResumeTest : public CdAudioTest, public ::testing::WithParamInterface<ResumeCase> {};

// A pause ends the first notice as aborted, so the command that goes on must bring a notice of its
// own, and the samples must join without a gap or a repeat.
TEST_P(CdResumeTest, PauseHoldsTheVerySampleAndTheResumeGoesOnFromIt) {
  const ResumeCase& c = GetParam();
  OpenThreeTrackDisc();
  Reply("play cdaudio from 1:0:0 to 1:0:2 notify", TestWindow());
  // The 7 frames put the pause inside a sector: going on from the sector's start would repeat them
  // and fail the comparison. The position still reads 100 sectors, or 01:25.
  const std::size_t paused = 100 * kSector + 7;
  EXPECT_EQ(Render(paused), disc.DiscFrames(0, paused));
  Reply("pause cdaudio");
  std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_ABORTED);
  EXPECT_EQ(Reply("status cdaudio mode"), "paused");
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:01:25");
  EXPECT_TRUE(Silent(Render(5000)));
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:01:25");

  Reply(c.resume, TestWindow());
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  // For an end at sector 150 this is 150 * 588 - 58807 = 29393 frames; all but the last are
  // rendered first, to show that the notice does not come early.
  const std::size_t rest = c.endSector * kSector - paused;
  EXPECT_EQ(Render(rest - 1), disc.DiscFrames(paused, rest - 1));
  EXPECT_TRUE(Notices().empty());
  Render(1);
  posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

// "resume" keeps the end of the paused play and "play to" gives one of its own, both 150 here; a
// plain "play" runs to the end of the disc, 160 + 225 + 112 = 497.
INSTANTIATE_TEST_SUITE_P(Ways, CdResumeTest,
                         ::testing::Values(ResumeCase{"resume cdaudio notify", 150},
                                           ResumeCase{"play cdaudio to 1:0:2 notify", 150},
                                           ResumeCase{"play cdaudio notify", 497}),
                         [](const auto& info) { return CaseName(info.param.resume, info.index); });

// A resume with nothing paused is done at once; a play under way goes on with its own notice.
TEST_F(CdAudioTest, ResumeWithNothingPausedIsDoneAtOnce) {
  OpenThreeTrackDisc();
  Reply("resume cdaudio notify", TestWindow(1));
  std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(1));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");

  Reply("play cdaudio from 1:0:0 to 1:0:2 notify", TestWindow(2));
  Render(1000);
  Reply("resume cdaudio notify", TestWindow(3));
  posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(3));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  // Exactly what is left of the 150 sectors after the first 1000 frames, so the resume in between
  // has neither moved the play nor changed its end.
  Render(150 * kSector - 1000);
  posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(2));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(CdAudioTest, SeeksToATrackAndPlaysFromThere) {
  OpenThreeTrackDisc();
  Reply("play cdaudio from 1");
  Render(3000);
  Reply("seek cdaudio to 3");
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  EXPECT_EQ(Reply("status cdaudio position"), "03:00:00:00");
  EXPECT_TRUE(Silent(Render(1000)));
  // Without "from", the play starts where the seek left off and runs to the end of the disc, the
  // 112 sectors of track 3.
  Reply("play cdaudio notify", TestWindow());
  EXPECT_EQ(Render(112 * kSector), disc.Frames(3, 0, 112 * kSector));
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_EQ(Reply("status cdaudio position"), "03:00:01:37");

  Reply("seek cdaudio to start");
  EXPECT_EQ(Reply("status cdaudio position"), "01:00:00:00");
  Reply("seek cdaudio to end");
  EXPECT_EQ(Reply("status cdaudio position"), "03:00:01:37");
  // At the end a play has nothing left to do and is done at once.
  Reply("play cdaudio notify", TestWindow());
  const std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  Reply("seek cdaudio to 2:0:1");
  EXPECT_EQ(Reply("status cdaudio position"), "02:00:01:00");
}

TEST_F(CdAudioTest, PlayWaitReturnsAtTheEnd) {
  OpenThreeTrackDisc();
  // The test renders nothing itself here, so the waiting command has to bring the play to its end
  // before it returns.
  Reply("play cdaudio from 3 wait");
  EXPECT_EQ(Reply("status cdaudio position"), "03:00:01:37");
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
  // Start and end are the same place, so there is nothing to wait for; the position still moves to
  // the start that was named.
  Reply("play cdaudio from 2 to 2 wait");
  EXPECT_EQ(Reply("status cdaudio position"), "02:00:00:00");
}

TEST_F(CdAudioTest, DataTracksArePassedOver) {
  // The second track is marked as data. It counts among the tracks and has a length, but gives no
  // sound.
  disc = WriteTestDisc(dir.Path(), "mixed", {{100}, {60, false}, {80}});
  UseDrive(disc.cue);
  Reply("open cdaudio");
  Reply("set cdaudio time format tmsf");
  EXPECT_EQ(Reply("status cdaudio number of tracks"), "3");
  EXPECT_EQ(Reply("status cdaudio length track 2"), "00:00:60");
  engine->TakeRenderedOutput();

  // A play of the data track alone has nothing to play: it is done at once.
  Reply("play cdaudio from 2:0:0 to 2:0:0:60 notify", TestWindow());
  std::vector<PostedNotice> posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_TRUE(Silent(Render(1000)));

  Reply("play cdaudio from 1 notify", TestWindow());
  // The 10 frames past track 1 already come from track 3: the 60 data sectors take up no time, not
  // even as silence, and the position goes straight to 03:00:00:00.
  std::vector<float> out = Render(100 * kSector + 10);
  EXPECT_EQ(Reply("status cdaudio position"), "03:00:00:00");
  const std::vector<float> rest = Render(80 * kSector - 10);
  out.insert(out.end(), rest.begin(), rest.end());
  posted = Notices();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  std::vector<float> expected = disc.Frames(1, 0, 100 * kSector);
  const std::vector<float> third = disc.Frames(3, 0, 80 * kSector);
  expected.insert(expected.end(), third.begin(), third.end());
  EXPECT_EQ(out, expected);
}

TEST_F(CdAudioTest, TheCdLineGainScalesTheSound) {
  OpenThreeTrackDisc();
  SetLineGain(AudioLine::Cd, {0.5f, 0.25f});
  // The wave line is silenced to show that its gain does not reach the sound of the CD.
  SetLineGain(AudioLine::Wave, {0.0f, 0.0f});
  Reply("play cdaudio from 2 to 3");
  const std::vector<float> out = Render(4 * kSector);
  const std::vector<float> tone = disc.Frames(2, 0, 4 * kSector);
  ASSERT_EQ(out.size(), tone.size());
  // Samples are interleaved, left then right, so each step covers one frame. Exact equality is
  // fair because gains of 0.5 and 0.25 are powers of two and scale the values without rounding.
  for (std::size_t i = 0; i < tone.size(); i += 2) {
    ASSERT_EQ(out[i], tone[i] * 0.5f) << i;
    ASSERT_EQ(out[i + 1], tone[i + 1] * 0.25f) << i;
  }
  // The gain changes in the middle of the play, 4 sectors into track 2, and must hold from the
  // next rendered frame.
  SetLineGain(AudioLine::Cd, {0.0f, 0.0f});
  EXPECT_TRUE(Silent(Render(kSector)));
}

}  // namespace
