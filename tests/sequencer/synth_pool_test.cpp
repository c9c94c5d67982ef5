// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesizers made ahead: once the pool keeps one ready, an open loads no
// SoundFont itself, and every open still plays the song exactly as a
// synthesizer made for it would; a SoundFont that changes is loaded anew;
// two devices open at once each have their own.
#include <unistd.h>

#include "platform/mci/mci.h"
#include "platform/media/sequencer_synth_pool.h"
#include "tests/sequencer/sequencer_fixture.h"

namespace {

const char kSmallFont[] = "/usr/share/sounds/sf2/TimGM6mb.sf2";

class SynthPoolTest : public SequencerTest {
 protected:
  void SetUp() override { SetSoundFontSetting(kSmallFont); }
  // Opens the chord, plays half a second of it, closes it, and returns the sound.
  std::vector<float> PlayOnce(const std::string& path) {
    OpenMidi(path);
    Reply("play mymidi");
    std::vector<float> sound = Render(22050);
    Reply("close mymidi");
    return sound;
  }
};

TEST_F(SynthPoolTest, AnOpenTakesTheOneMadeAheadAndSoundsAsANewOne) {
  const std::string path = MakeFile("chord.mid", ChordSong(0, 1000));
  const std::vector<float> first = PlayOnce(path);  // on a synthesizer the open made itself
  ASSERT_GT(Rms(first), 0.01);

  PrepareSequencerSynth();
  const SequencerSynthCounts before = CountSequencerSynths();
  for (int open = 0; open < 3; ++open) {
    SCOPED_TRACE(open);
    EXPECT_EQ(PlayOnce(path), first);
  }
  const SequencerSynthCounts after = CountSequencerSynths();
  EXPECT_EQ(after.madeByOpen, before.madeByOpen);
  EXPECT_GE(after.made, before.made + 3);

  // Another SoundFont setting: the one made ahead is not for it, so this open loads its own.
  const std::string link = dir.File("my font.sf2");
  ASSERT_EQ(symlink(kSmallFont, link.c_str()), 0);
  SetSoundFontSetting(link);
  EXPECT_EQ(PlayOnce(path), first);
  EXPECT_EQ(CountSequencerSynths().madeByOpen, after.madeByOpen + 1);
}

TEST_F(SynthPoolTest, TwoDevicesOpenAtOnceEachHaveTheirOwn) {
  PrepareSequencerSynth();
  const std::string path = MakeFile("chord.mid", ChordSong(0, 1000));
  OpenMidi(path, "one");
  OpenMidi(path, "two");  // while the next is still being made
  Reply("play one");
  Reply("play two");
  EXPECT_GT(Rms(Render(11025)), 0.01);
  // One goes; the other plays on, on a synthesizer of its own.
  Reply("close one");
  EXPECT_GT(Rms(Render(11025)), 0.01);
  Reply("close two");
  EXPECT_TRUE(AllZero(Render(4410)));
}

}  // namespace
