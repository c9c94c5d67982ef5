// SPDX-License-Identifier: GPL-3.0-or-later
// What the sequencer renders: sound while it plays, from where it plays, also
// for songs FluidSynth's own reader refuses; silence when stopped or paused;
// the MIDI line's gain and the master's on it; released notes that ring out
// after the end and then stop.
#include <cmath>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/media/line_gain.h"
#include "platform/media/true_peak_limiter.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

constexpr double kAudible = 1e-3;
// The synthesizer's effects add a trace of their own, far below anything heard.
constexpr double kQuiet = 1e-5;

std::vector<float> Slice(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  return {stereo.begin() + static_cast<std::ptrdiff_t>(2 * from), stereo.begin() + static_cast<std::ptrdiff_t>(2 * to)};
}

class SequencerSoundTest : public SequencerTest {};

TEST_F(SequencerSoundTest, SoundsWhilePlayingAndIsSilentWhenStoppedOrPaused) {
  OpenMidi(MakeFile("chord.mid", ChordSong(0, 2000)));
  EXPECT_TRUE(AllZero(Render(4410)));
  Reply("play mymidi");
  EXPECT_GT(Rms(Render(22050)), kAudible);
  Reply("stop mymidi");
  EXPECT_TRUE(AllZero(Render(22050)));
  Reply("play mymidi from 0");
  EXPECT_GT(Rms(Render(22050)), kAudible);
  Reply("pause mymidi");
  EXPECT_TRUE(AllZero(Render(22050)));
  Reply("resume mymidi");
  Reply("seek mymidi to 100");
  EXPECT_TRUE(AllZero(Render(22050)));
}

TEST_F(SequencerSoundTest, PlaysFromWhereItIsSent) {
  // Quiet for a second, then a chord.
  OpenMidi(MakeFile("late.mid", ChordSong(1000, 2000)));
  Reply("play mymidi");
  const std::vector<float> fromStart = Render(48510);
  EXPECT_LT(Rms(Slice(fromStart, 0, 39690)), kQuiet);
  EXPECT_GT(Rms(Slice(fromStart, 44100, 48510)), kAudible);

  Reply("play mymidi from 1000");
  EXPECT_GT(Rms(Render(4410)), kAudible);
}

// A play from a position lands on that frame: the chord at 1000 ms (frame
// 44100) sounds 441 frames into a play from 990 ms (frame 43659), within one
// of the synthesizer's blocks of 64, after the fixed look-ahead of the MIDI
// line's limiter.
TEST_F(SequencerSoundTest, APlayFromAPositionIsFrameExact) {
  OpenMidi(MakeFile("late.mid", ChordSong(1000, 2000)));
  Reply("play mymidi from 990");
  const std::vector<float> out = Render(4410);
  std::size_t onset = 0;
  while (onset < 4410 && std::abs(out[2 * onset]) < 1e-4f && std::abs(out[2 * onset + 1]) < 1e-4f) ++onset;
  constexpr std::size_t kDue = 441 + TruePeakLimiter::kLatencyFrames;
  EXPECT_GE(onset, kDue);
  EXPECT_LT(onset, kDue + 64u);
}

// What was set before the start applies: a volume of 0 sent at the start of
// the song keeps a play from the middle silent.
TEST_F(SequencerSoundTest, ControllersBeforeTheStartApply) {
  const Bytes events =
      Cat({{0x00, 0xB0, 7, 0}, {0x00, 0xC0, 0x00}, Vlq(960), {0x90, 60, 110}, Vlq(960), {0x80, 60, 0}, EndOfTrack(0)});
  OpenMidi(MakeFile("muted.mid", Cat({Header(0, 1, 480), Track(events)})));
  Reply("play mymidi from 500");
  EXPECT_LT(Rms(Render(44100)), kQuiet);
}

TEST_F(SequencerSoundTest, SongsInSmpteTimeOrWithACutTrackSound) {
  const Bytes chord = {0x00, 0x90, 60, 110, 0x00, 64, 110, 0x00, 67, 110};
  const Bytes smpte = Cat({Header(0, 1, 0xE728), Track(Cat({chord, EndOfTrack(1000)}))});
  const Bytes cut =
      Cat({Header(0, 1, 480), Chunk("MTrk", Cat({chord, Vlq(960), {0x80, 60, 0}, Vlq(480), {0x90, 62}}), 64)});
  for (const Bytes& song : {smpte, cut}) {
    OpenMidi(MakeFile("song.mid", song));
    Reply("play mymidi");
    EXPECT_GT(Rms(Render(22050)), kAudible);
    Reply("close mymidi");
  }
}

TEST_F(SequencerSoundTest, TheMidiLineGainAndTheMasterScaleIt) {
  const std::string path = MakeFile("chord.mid", ChordSong(0, 1000));
  auto play = [&](StereoGain midi, StereoGain master) {
    SetLineGain(AudioLine::Midi, midi);
    SetMasterGain(master);
    // Each open gets a fresh synthesizer, so each play renders the same sound.
    OpenMidi(path);
    Reply("play mymidi");
    std::vector<float> out = Render(22050);
    Reply("close mymidi");
    return out;
  };
  const std::vector<float> full = play({1.0f, 1.0f}, {1.0f, 1.0f});
  ASSERT_GT(Rms(full), kAudible);
  SetLineGain(AudioLine::Wave, {0.0f, 0.0f});  // another line's gain leaves MIDI alone
  const std::vector<float> scaled = play({0.5f, 0.25f}, {1.0f, 0.5f});
  ASSERT_EQ(scaled.size(), full.size());
  for (std::size_t i = 0; i < full.size(); i += 2) {
    ASSERT_FLOAT_EQ(scaled[i], full[i] * 0.5f) << i;
    ASSERT_FLOAT_EQ(scaled[i + 1], full[i + 1] * 0.25f * 0.5f) << i;
  }
  EXPECT_TRUE(AllZero(play({0.0f, 0.0f}, {1.0f, 1.0f})));
}

TEST_F(SequencerSoundTest, HeldNotesRingOutAfterTheEndAndThenStop) {
  // The chord is never let go: the song ends while it sounds.
  const Bytes events = Cat({{0x00, 0x90, 60, 110, 0x00, 64, 110, 0x00, 67, 110}, EndOfTrack(480)});
  OpenMidi(MakeFile("held.mid", Cat({Header(0, 1, 480), Track(events)})));
  Reply("play mymidi notify", TestWindow());
  const std::vector<float> out = Render(22050 + 4410);
  ASSERT_EQ(notices.Take().size(), 1u);
  EXPECT_GT(Rms(Slice(out, 22050, 22050 + 441)), kAudible);  // released, not cut
  const std::vector<float> later = Render(12 * 44100);
  EXPECT_TRUE(AllZero(Slice(later, 11 * 44100, 12 * 44100)));
  EXPECT_EQ(Reply("status mymidi position"), "500");
}

}  // namespace
