// SPDX-License-Identifier: GPL-3.0-or-later
// Playing wave elements on the manual clock: format and length replies,
// positions after rendered frames, ranges, what is rendered, and the mix of
// two decks with the line gains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/messages.h"
#include "platform/mci/mci_quote.h"
#include "platform/media/line_gain.h"
#include "tests/mci/mci_fixture.h"

namespace {

// Drives wave playback through command strings and compares the text replies, the posted notices
// and the rendered samples with exact expectations. A test opens a sound file under an alias,
// starts it, then moves playback on by rendering a chosen number of frames, or lets a command's
// wait do so, which makes results exact to a single frame. Frames are counted at the 44100 Hz mix
// rate whatever the file's own rate. Taking the notices or the rendered output also empties them,
// so a test takes the output just before the stretch it wants to compare. Two table-driven suites
// cover formats and positions; the remaining tests each follow one sequence of commands.
struct FormatCase {
  const char* name;
  int channels;
  int rate;
  int subtype;
  int major;
  // Frames, not samples: a stereo frame holds two samples. The expected length is frames * 1000 /
  // rate, so 2205 frames at 22050 Hz reply "100".
  std::size_t frames;
  const char* channelsReply;
  const char* rateReply;
  const char* bytesReply;
  const char* bitsReply;
  const char* lengthReply;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. Without it a failing case would be shown as raw bytes.
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.name; }

class WaveFormatTest : public MciTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(WaveFormatTest, RepliesWithFormatAndLength) {
  const FormatCase& c = GetParam();
  const std::string path = MakeFile(c.name, c.channels, c.rate, c.frames, c.subtype, c.major);
  // The type comes from the extension when it is not given.
  Reply("open " + MciQuote(path) + " alias tape1");
  // Set explicitly because the length is compared in milliseconds; the samples and bytes formats
  // would give other numbers for the same file.
  Reply("set tape1 time format milliseconds");
  EXPECT_EQ(Reply("status tape1 channels"), c.channelsReply);
  EXPECT_EQ(Reply("status tape1 samplespersec"), c.rateReply);
  EXPECT_EQ(Reply("status tape1 bytespersec"), c.bytesReply);
  EXPECT_EQ(Reply("status tape1 bitspersample"), c.bitsReply);
  EXPECT_EQ(Reply("status tape1 length"), c.lengthReply);
  EXPECT_EQ(Reply("status tape1 position"), "0");
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
}

// Bytes per second are rate * channels * bytes per sample: 48000 * 2 * 3 = 288000 for the 24-bit
// file. The FLAC case expects 44100 * 1 * 2 = 88200, the rate of the decoded sound and not of the
// compressed data. The empty file must still open and give its format with length 0, and the AIFF
// reaches 75 minutes with few samples by running at 1000 Hz.
INSTANTIATE_TEST_SUITE_P(
    Files, WaveFormatTest,
    ::testing::Values(
        FormatCase{"cd.wav", 2, 44100, SF_FORMAT_PCM_16, SF_FORMAT_WAV, 44100 * 3 + 11025, "2", "44100", "176400", "16",
                   "3250"},
        FormatCase{"phone.wav", 1, 11025, SF_FORMAT_PCM_U8, SF_FORMAT_WAV, 11025, "1", "11025", "11025", "8", "1000"},
        FormatCase{"half.wav", 1, 22050, SF_FORMAT_PCM_16, SF_FORMAT_WAV, 2205, "1", "22050", "44100", "16", "100"},
        FormatCase{"studio.wav", 2, 48000, SF_FORMAT_PCM_24, SF_FORMAT_WAV, 4800, "2", "48000", "288000", "24", "100"},
        FormatCase{"float.wav", 2, 44100, SF_FORMAT_FLOAT, SF_FORMAT_WAV, 441, "2", "44100", "352800", "32", "10"},
        FormatCase{"empty.wav", 2, 44100, SF_FORMAT_PCM_16, SF_FORMAT_WAV, 0, "2", "44100", "176400", "16", "0"},
        FormatCase{"long.aiff", 1, 1000, SF_FORMAT_PCM_16, SF_FORMAT_AIFF, 1000 * 75 * 60, "1", "1000", "2000", "16",
                   "4500000"},
        FormatCase{"free.flac", 1, 44100, SF_FORMAT_PCM_16, SF_FORMAT_FLAC, 4410, "1", "44100", "88200", "16", "100"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a case name, so "cd.wav" becomes
      // "cd". The part before the dot must therefore differ between cases.
      std::string name = info.param.name;
      return name.substr(0, name.find('.'));
    });

struct PositionCase {
  int rate;
  // Counted at the mix rate of 44100 Hz, not at the rate above.
  std::size_t rendered;
  const char* position;
};

void PrintTo(const PositionCase& c, std::ostream* os) { *os << c.rate << " Hz, " << c.rendered << " frames"; }

class WavePositionTest : public MciTest, public ::testing::WithParamInterface<PositionCase> {};

TEST_P(WavePositionTest, PositionFollowsRenderedFrames) {
  const PositionCase& c = GetParam();
  // Two seconds of sound, while the longest case renders one second, so the element is still
  // playing when its mode is asked.
  OpenWave(MakeFile("a.wav", 1, c.rate, static_cast<std::size_t>(2 * c.rate)), "tape1");
  Reply("play tape1");
  engine->RenderFrames(c.rendered);
  EXPECT_EQ(Reply("status tape1 position"), c.position);
  EXPECT_EQ(Reply("status tape1 mode"), "playing");
}

// Frames at 44.1 kHz become element frames at the element's rate, then milliseconds.
class WavePlayTest : public MciTest {};

// Positions round down: 4409 frames are 99.98 ms and reply "99". At 11025 Hz, 1000 rendered frames
// are 250 element frames, or 22.68 ms, hence "22". The 5733 case is exactly 130 ms, so a
// calculation that fell slightly short before rounding down would show as 129.
INSTANTIATE_TEST_SUITE_P(Rates, WavePositionTest,
                         ::testing::Values(PositionCase{44100, 4410, "100"}, PositionCase{44100, 4409, "99"},
                                           PositionCase{44100, 5733, "130"}, PositionCase{22050, 4410, "100"},
                                           PositionCase{11025, 1000, "22"}, PositionCase{48000, 44100, "1000"},
                                           PositionCase{8000, 441, "10"}),
                         [](const auto& info) {
                           // The frame count belongs in the name because 44100 Hz occurs three
                           // times and case names must be unique.
                           return std::to_string(info.param.rate) + "Hz_" + std::to_string(info.param.rendered);
                         });

TEST_F(WavePlayTest, PlayFromToRendersExactlyThatRangeAndNotifiesAtItsEnd) {
  const std::string path = MakeFile("a.wav", 2, 44100, 44100);
  const std::vector<float> file = samplesOf("a.wav");
  OpenWave(path, "tape1");
  const unsigned id = mciGetDeviceID("tape1");
  // At 44100 Hz the range is frames 4410 up to but not including 13230, which is 8820 frames.
  Reply("play tape1 from 100 to 300 notify", TestWindow());
  engine->TakeRenderedOutput();

  // One frame short of the end: the position is frame 13229, or 299.98 ms, and no notice may have
  // been posted yet.
  engine->RenderFrames(8819);
  EXPECT_TRUE(notices.Take().empty());
  EXPECT_EQ(Reply("status tape1 position"), "299");
  engine->RenderFrames(1);
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow());
  EXPECT_EQ(posted[0].message, MM_MCINOTIFY);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(posted[0].deviceId, id);
  EXPECT_EQ(Reply("status tape1 position"), "300");
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");

  // Renders past the end to show that silence follows the range and nothing of the file after 300
  // ms is heard.
  engine->RenderFrames(100);
  std::vector<float> out = engine->TakeRenderedOutput();
  ASSERT_EQ(out.size(), (8820u + 100u) * 2);
  const std::vector<float> expected = StereoFrames(file, 2, 4410, 13230);
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
  EXPECT_TRUE(std::all_of(out.begin() + 8820 * 2, out.end(), [](float s) { return s == 0.0f; }));
}

TEST_F(WavePlayTest, PlayToTheEndOfAResampledFile) {
  // 1000 frames of a 441 Hz tone at 22050 Hz are 2000 frames at the mix rate.
  std::vector<float> tone(1000);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(2.0 * M_PI * 441.0 * i / 22050.0);
  const std::string path = dir.File("tone.wav");
  WriteSoundFile(path, 1, 22050, SF_FORMAT_FLOAT, tone);
  OpenWave(path, "tape1");
  Reply("play tape1 notify", TestWindow());
  engine->TakeRenderedOutput();
  engine->RenderFrames(1999);
  EXPECT_TRUE(notices.Take().empty());
  engine->RenderFrames(1);
  ASSERT_EQ(notices.Take().size(), 1u);
  EXPECT_EQ(Reply("status tape1 position"), "45");  // 1000 frames of 22050 Hz
  const std::vector<float> out = engine->TakeRenderedOutput();
  ASSERT_EQ(out.size(), 4000u);
  // Each output frame is the tone at its own time, to the last frame.
  for (std::size_t f = 40; f < 2000; ++f)
    ASSERT_NEAR(out[2 * f], 0.5f * std::sin(2.0 * M_PI * 441.0 * f / 44100.0), 0.01f) << f;
}

TEST_F(WavePlayTest, StatusInSamplesAndBytes) {
  OpenWave(MakeFile("a.wav", 2, 44100, 44100), "tape1");
  Reply("set tape1 time format samples");
  EXPECT_EQ(Reply("status tape1 time format"), "samples");
  EXPECT_EQ(Reply("status tape1 length"), "44100");
  Reply("seek tape1 to 1000");
  EXPECT_EQ(Reply("status tape1 position"), "1000");
  // The place stays at frame 1000 while only its unit changes: 16-bit stereo takes 4 bytes a
  // frame, giving 4000, and in milliseconds 22.68 rounds down to 22.
  Reply("set tape1 time format bytes");
  EXPECT_EQ(Reply("status tape1 position"), "4000");
  EXPECT_EQ(Reply("status tape1 length"), "176400");
  Reply("set tape1 time format ms");
  EXPECT_EQ(Reply("status tape1 time format"), "milliseconds");
  EXPECT_EQ(Reply("status tape1 position"), "22");
}

TEST_F(WavePlayTest, SeekAndRanges) {
  OpenWave(MakeFile("a.wav", 2, 44100, 44100 / 2), "tape1");
  Reply("seek tape1 to end");
  EXPECT_EQ(Reply("status tape1 position"), "500");
  Reply("seek tape1 to 250");
  EXPECT_EQ(Reply("status tape1 position"), "250");
  Reply("seek tape1 to start");
  EXPECT_EQ(Reply("status tape1 position"), "0");
  // Every millisecond position reads back as itself.
  for (int ms : {1, 7, 123, 333, 499}) {
    // One millisecond is 44.1 frames. With replies rounded down, frame 44 would read back as 0, so
    // a seek has to land on frame 45; rounding to the nearest frame is not enough.
    Reply("seek tape1 to " + std::to_string(ms));
    EXPECT_EQ(Reply("status tape1 position"), std::to_string(ms));
  }
  // The end itself, 500 ms, is a valid target and 501 is the first that is not. The last check
  // shows that the refused commands left the position alone.
  Reply("seek tape1 to 500");
  EXPECT_EQ(Error("seek tape1 to 501"), MCIERR_OUT_OF_RANGE);
  EXPECT_EQ(Error("play tape1 from 300 to 200"), MCIERR_OUT_OF_RANGE);
  EXPECT_EQ(Error("play tape1 to 600"), MCIERR_OUT_OF_RANGE);
  EXPECT_EQ(Error("seek tape1"), MCIERR_MISSING_PARAMETER);
  EXPECT_EQ(Reply("status tape1 position"), "500");
}

TEST_F(WavePlayTest, PlayAtTheEndNotifiesAtOnce) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  Reply("seek tape1 to end");
  // No frames are rendered here, so the notice has to come from the play command itself.
  Reply("play tape1 notify", TestWindow());
  const std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
}

TEST_F(WavePlayTest, PlayWaitReturnsAtTheEnd) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  // The test never renders, so the wait itself must carry playback through all 4410 frames.
  Reply("play tape1 wait");
  EXPECT_EQ(Reply("status tape1 position"), "100");
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
}

// A wait on a range that is empty by the time the command starts returns at
// once, successful: the run it waits for has already ended.
TEST_F(WavePlayTest, WaitOnAnEmptyRangeSucceedsAtOnce) {
  OpenWave(MakeFile("a.wav", 2, 44100, 4410), "tape1");
  Reply("open new type waveaudio alias tape2 buffer 4");
  Reply("play tape1 wait");
  // The order matters: the first command relies on the position left at the end by the play
  // before, and the second moves it to 50, which is checked after the loop. An unchanged frame
  // count proves that no wait rendered anything.
  for (const char* command : {"play tape1 wait",  // the position rests at the end
                              "play tape1 from 50 to 50 wait", "record tape2 from 0 to 0 wait"}) {
    const std::uint64_t start = engine->FramesRendered();
    EXPECT_EQ(Error(command), 0u) << command;
    EXPECT_EQ(engine->FramesRendered(), start) << command;
  }
  EXPECT_EQ(Reply("status tape1 position"), "50");
  EXPECT_EQ(Reply("status tape2 mode"), "stopped");
}

TEST_F(WavePlayTest, ResumeWaitReturnsAtTheEnd) {
  OpenWave(MakeFile("a.wav", 1, 44100, 8820), "tape1");
  Reply("play tape1");
  engine->RenderFrames(1000);
  Reply("pause tape1");
  Reply("resume tape1 wait");
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
  EXPECT_EQ(Reply("status tape1 position"), "200");
}

// A resume with nothing paused is done at once; a play under way goes on with its own notice.
TEST_F(WavePlayTest, ResumeWithNothingPausedIsDoneAtOnce) {
  OpenWave(MakeFile("a.wav", 1, 44100, 4410), "tape1");
  Reply("resume tape1 notify", TestWindow(1));
  std::vector<PostedNotice> posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(1));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");

  Reply("play tape1 notify", TestWindow(2));
  engine->RenderFrames(1000);
  // Separate window numbers tell the notices apart. This resume answers window 3 at once and must
  // not replace or use up the play's notice for window 2, which comes after 1000 + 3410 = 4410
  // frames, the file's end.
  Reply("resume tape1 notify", TestWindow(3));
  posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(3));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
  EXPECT_EQ(Reply("status tape1 mode"), "playing");
  engine->RenderFrames(3410);
  posted = notices.Take();
  ASSERT_EQ(posted.size(), 1u);
  EXPECT_EQ(posted[0].window, TestWindow(2));
  EXPECT_EQ(posted[0].code, MCI_NOTIFY_SUCCESSFUL);
}

TEST_F(WavePlayTest, PauseKeepsThePlaceAndResumeGoesOn) {
  const std::string path = MakeFile("a.wav", 1, 44100, 8820);
  OpenWave(path, "tape1");
  Reply("play tape1");
  engine->RenderFrames(1000);
  Reply("pause tape1");
  EXPECT_EQ(Reply("status tape1 mode"), "paused");
  // Rendering goes on during the pause but the element does not: 1000 frames are 22.68 ms, so "22"
  // must still be the reply after 3000 more.
  engine->RenderFrames(3000);
  EXPECT_EQ(Reply("status tape1 position"), "22");
  Reply("resume tape1");
  EXPECT_EQ(Reply("status tape1 mode"), "playing");
  engine->TakeRenderedOutput();
  // Exactly what is left, 8820 - 1000, so a lost or repeated frame would show in the mode or in
  // the samples.
  engine->RenderFrames(7820);
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
  // After the pause the sound goes on from frame 1000, with nothing skipped.
  const std::vector<float> out = engine->TakeRenderedOutput();
  const std::vector<float> expected = StereoFrames(samplesOf("a.wav"), 1, 1000, 8820);
  ASSERT_EQ(out.size(), expected.size());
  EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
}

TEST_F(WavePlayTest, TwoDecksMixOnTheWaveLineWithItsGainAndTheMaster) {
  OpenWave(MakeFile("a.wav", 1, 44100, 4410), "tape1");
  const std::string second = dir.File("b.wav");
  WriteSoundFile(second, 2, 44100, SF_FORMAT_PCM_16, SixteenBitRamp(4410, 2, 1000, -3));
  OpenWave(second, "tape2");
  // Left and right differ in both gains, so swapped channels or a missed gain would show. The left
  // factor is 0.5 * 1.0 = 0.5 and the right one 0.25 * 0.5 = 0.125, applied to the sum of both
  // decks.
  SetLineGain(AudioLine::Wave, {0.5f, 0.25f});
  SetLineGain(AudioLine::Midi, {0.0f, 0.0f});  // another line's gain does not touch wave sound
  SetMasterGain({1.0f, 0.5f});
  Reply("play tape1");
  Reply("play tape2");
  engine->TakeRenderedOutput();
  engine->RenderFrames(4410);
  const std::vector<float> out = engine->TakeRenderedOutput();
  const std::vector<float> a = StereoFrames(samplesOf("a.wav"), 1, 0, 4410);
  const std::vector<float> b = StereoFrames(samplesOf("b.wav"), 2, 0, 4410);
  ASSERT_EQ(out.size(), a.size());
  for (std::size_t i = 0; i < out.size(); i += 2) {
    ASSERT_FLOAT_EQ(out[i], (a[i] + b[i]) * 0.5f * 1.0f) << i;
    ASSERT_FLOAT_EQ(out[i + 1], (a[i + 1] + b[i + 1]) * 0.25f * 0.5f) << i;
  }
}

}  // namespace
