// SPDX-License-Identifier: GPL-3.0-or-later
// The deck on the real sequencer, on the engine's manual clock: files the
// test writes are opened through the Open command, played to their end with
// the completion notice, paused, stepped through and repeated, and bad files
// are refused with a message while the rack goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "mixer/mixer_state.h"
#include "platform/mci/mci.h"
#include "platform/media/sequencer_soundfont.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/media/media_test_support.h"
#include "tests/midi/midi_rack.h"
#include "tests/midi/midi_songs.h"

namespace {

constexpr std::size_t kRate = 44100;

class MidiPlayback : public MidiRack {
 protected:
  PinnedSoundFont soundFont;

  void SetUp() override {
    MidiRack::SetUp();
    StartRack();
  }

  std::string Write(const std::string& name, const Bytes& bytes) const {
    WriteBytes(Path(name), bytes);
    return Path(name);
  }

  // Renders ms of sound and delivers the notices it brought.
  std::vector<float> Play(unsigned ms) {
    engine->TakeRenderedOutput();
    engine->RenderFrames(ms * kRate / 1000);
    Settle();
    return engine->TakeRenderedOutput();
  }

  static std::string Status(const std::string& item) {
    char reply[64] = "";
    mciSendString(("status mymidi " + item).c_str(), reply, sizeof reply, nullptr);
    return reply;
  }

  ManualEngine engine;
};

TEST_F(MidiPlayback, OpensMidiAndRiffMidiFilesWhateverTheLetterCase) {
  struct Case {
    const char* name;
    Bytes bytes;
  };
  const Case cases[] = {
      {"song.mid", TempoChangeSong()},
      {"SONG.MID", TempoChangeSong()},
      {"Song.Rmi", RiffMidi(TempoChangeSong())},
      {"riff.mid", RiffMidi(TempoChangeSong())},
  };
  for (const Case& c : cases) {
    OpenInDialog(Write(c.name, c.bytes));
    EXPECT_STREQ(Midi.path + Midi.nameStart, c.name);
    EXPECT_EQ(Midi.lengthMs, 1500) << c.name;
    EXPECT_EQ(Midi.lengthSeconds * 1000 + Midi.lengthMillis, 1500) << c.name;
    EXPECT_EQ(Midi.deviceId, mciGetDeviceID("mymidi")) << c.name;
    EXPECT_NE(Midi.deviceId, 0u) << c.name;
  }
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(MidiPlayback, TheLengthFollowsTheFilesTempoMap) {
  OpenInDialog(Write("long.mid", HourLongSong()));
  EXPECT_EQ(Midi.lengthMs, kHourLongSongMs);
  EXPECT_EQ((std::vector<int>{Midi.lengthHours, Midi.lengthMinutes, Midi.lengthSeconds}), (std::vector<int>{1, 2, 3}));
}

TEST_F(MidiPlayback, PlaysToTheEndThenRestsAtTheStart) {
  OpenInDialog(Write("song.mid", TempoChangeSong()));
  Command(kMidiPlay);
  ASSERT_EQ(Midi.state, Playing);
  const std::vector<float> sound = Play(1000);
  EXPECT_GT(Loudness(sound), 1e-3);
  EXPECT_EQ(Status("position"), "1000");
  EXPECT_EQ(Midi.state, Playing);
  Play(600);
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Status("position"), "0");
  EXPECT_EQ(Status("mode"), "stopped");
  // With auto repeat the file plays again from its start.
  Command(kMidiAutoRepeat);
  Command(kMidiPlay);
  Play(1600);
  Play(100);
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Status("mode"), "playing");
  EXPECT_EQ(Status("position"), "100");
}

TEST_F(MidiPlayback, PauseHoldsThePlaceAndPlayOrPauseResumes) {
  OpenInDialog(Write("song.mid", NoteSong(0, 60, 0, 3000)));
  Command(kMidiPlay);
  Play(500);
  Command(kMidiPause);
  EXPECT_EQ(Midi.state, Paused);
  EXPECT_EQ(Loudness(Play(500)), 0.0);
  EXPECT_EQ(Status("position"), "500");
  for (unsigned resume : {kMidiPause, kMidiPlay}) {
    Command(resume);
    EXPECT_EQ(Midi.state, Playing);
    Play(200);
    Command(kMidiPause);
  }
  EXPECT_EQ(Status("position"), "900");
  Command(kMidiStop);
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Status("position"), "0");
}

// A held button steps 1 % of the file per tick; a playing deck plays on from
// each target and still ends with its notice.
TEST_F(MidiPlayback, HeldSeekStepsMoveThroughTheFile) {
  OpenInDialog(Write("ten.mid", NoteSong(0, 60, 0, 10000)));
  for (int i = 0; i < 3; ++i) HeldStep(kMidiForward);
  EXPECT_EQ(Status("position"), "300");
  HeldStep(kMidiRewind);
  EXPECT_EQ(Status("position"), "200");
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Midi.showInfo, 1);

  Command(kMidiPlay);
  Play(1000);
  HeldStep(kMidiForward);
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Status("position"), "1300");
  for (int i = 0; i < 86; ++i) HeldStep(kMidiForward);
  EXPECT_EQ(Status("position"), "9900");
  EXPECT_EQ(Midi.state, Playing);
  // The step that reaches the end ends the play: the deck rests at the start.
  HeldStep(kMidiForward);
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Status("position"), "0");
}

TEST_F(MidiPlayback, TheKeyboardMovesWhilePlayingAndRestsWhenStopped) {
  OpenInDialog(Write("song.mid", TempoChangeSong()));
  Command(kMidiPlay);
  std::vector<int> frames;
  for (int i = 0; i < 8; ++i) {
    Play(200);
    Tick();
    frames.push_back(Midi.keyboardFrame);
  }
  // The eighth tick comes after the end (1.5 s): the still keyboard again.
  EXPECT_EQ(frames, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 7}));
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_TRUE(ShowsBitmap(237, 86, 18, 0, 0, 34, 17));
}

TEST_F(MidiPlayback, TheVolumeButtonsStepTheMidiChannel) {
  OpenInDialog(Write("song.mid", NoteSong(19, 69, 0, 20000)));
  Command(kMidiPlay);
  Play(500);
  const double before = Loudness(Play(300));
  const std::uint32_t level = Mixer.channels[kMidiChannel].left;
  for (int i = 0; i < 4; ++i) HeldStep(kMidiVolumeDown);
  EXPECT_LT(Mixer.channels[kMidiChannel].left, level);
  Play(100);
  const double softer = Loudness(Play(300));
  EXPECT_LT(softer, 0.8 * before);
  for (int i = 0; i < 4; ++i) HeldStep(kMidiVolumeUp);
  EXPECT_EQ(Mixer.channels[kMidiChannel].left, level);
  Play(100);
  EXPECT_GT(Loudness(Play(300)), 0.9 * before);
}

// The device read the file when it opened: deleting it changes nothing.
TEST_F(MidiPlayback, AFileDeletedWhileItPlaysPlaysOn) {
  const std::string path = Write("gone.mid", TempoChangeSong());
  OpenInDialog(path);
  Command(kMidiPlay);
  Play(500);
  ASSERT_EQ(unlink(path.c_str()), 0);
  EXPECT_GT(Loudness(Play(500)), 1e-3);
  Play(600);
  EXPECT_EQ(Midi.state, Stopped);
  Command(kMidiPlay);
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

struct BadFile {
  const char* name;
  Bytes bytes;
  const char* message;  // nullptr: it opens and plays
  int lengthMs;         // -1: any length
};

class BadMidiFile : public MidiPlayback, public ::testing::WithParamInterface<BadFile> {};

// Whatever the bytes, the deck either plays what it can read or says why not
// and stays empty; nothing stored changes and the rack goes on.
TEST_P(BadMidiFile, PlaysWhatIsReadableOrSaysWhy) {
  const BadFile& c = GetParam();
  WriteText("jov300/jov.ini", "[Rack]\nMidiOn=YES\n");
  const std::string path = Write(c.name, c.bytes);
  OpenInDialog(path);
  if (c.message == nullptr) {
    EXPECT_TRUE(ui.messageBoxes().empty());
    ASSERT_TRUE(MidiHasFile());
    if (c.lengthMs >= 0) {
      EXPECT_EQ(Midi.lengthMs, c.lengthMs);
    }
    Command(kMidiPlay);
    Play(static_cast<unsigned>(Midi.lengthMs) + 100);
    EXPECT_EQ(Midi.state, Stopped);
  } else {
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
    EXPECT_EQ(ui.messageBoxes()[0].text, c.message);
    EXPECT_FALSE(MidiHasFile());
    EXPECT_EQ(mciGetDeviceID("mymidi"), 0u);
    Command(kMidiPlay);
    EXPECT_EQ(Midi.state, Stopped);
  }
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(Bytes(std::istreambuf_iterator<char>(in), {}), c.bytes);
  std::ifstream settings(Path("jov300/jov.ini"), std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(settings), {}), "[Rack]\nMidiOn=YES\n");
  // A good file opens after a bad one.
  OpenInDialog(Write("good.mid", TempoChangeSong()));
  EXPECT_EQ(Midi.lengthMs, 1500);
}

const char kNotMidi[] = "The file is not a MIDI file.";
const char kCorrupt[] = "The file is damaged or in a format this device does not read.";

Bytes Truncated() {
  Bytes song = NoteSong(0, 60, 0, 2000);
  song.resize(song.size() - 6);  // the note-off and the end of the track are gone
  return song;
}

Bytes FormatTwo() {
  const Bytes a = Cat({{0x00, 0x90, 60, 100}, Vlq(480), {0x80, 60, 0}, EndOfTrack(0)});
  return Cat({Header(2, 2, 480), Track(a), Track(a)});
}

INSTANTIATE_TEST_SUITE_P(
    MidiDeck, BadMidiFile,
    ::testing::Values(
        BadFile{"text.mid", Bytes{'j', 'u', 's', 't', ' ', 't', 'e', 'x', 't', '\n'}, kNotMidi, 0},
        BadFile{"empty.mid", Bytes{}, kNotMidi, 0},
        BadFile{"header.mid", Bytes{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, kCorrupt, 0},
        BadFile{"riff.rmi", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'R', 'M', 'I', 'D'}, kNotMidi, 0},
        // Cut short: it plays as far as it goes (the last whole event, the note-on at 0).
        BadFile{"cut.mid", Truncated(), nullptr, 0},
        // A track that claims four gigabytes keeps what the file holds.
        BadFile{"huge.mid",
                Cat({Header(0, 1, 480),
                     Chunk("MTrk", Cat({{0x00, 0x90, 60, 100}, Vlq(960), {0x80, 60, 0}, EndOfTrack(0)}), 0xFFFFFFFF)}),
                nullptr, 1000},
        // A tempo of 0 cannot be played; the default tempo stays.
        BadFile{"tempo0.mid",
                Cat({Header(0, 1, 480),
                     Track(Cat({TempoEvent(0, 0), {0x00, 0x90, 60, 100}, Vlq(480), {0x80, 60, 0}, EndOfTrack(0)}))}),
                nullptr, 500},
        // Independent patterns: whether they play in turn or together, they play.
        BadFile{"format2.mid", FormatTwo(), nullptr, -1}),
    [](const ::testing::TestParamInfo<BadFile>& info) { return CaseName(info.param.name, info.index); });

TEST_F(MidiPlayback, WithoutASoundFontTheMessageNamesTheSetting) {
  const std::string empty = Path("no-fonts");
  ASSERT_TRUE(std::filesystem::create_directory(empty));
  const std::string previous = SetSoundFontFolder(empty);
  for (const char* setting : {"", "[Devices]\nSoundFont=broken.sf2\n"}) {
    WriteText("jov300/jov.ini", setting);
    WriteText("jov300/broken.sf2", "RIFF");
    OpenInDialog(Write("song.mid", TempoChangeSong()));
    EXPECT_FALSE(MidiHasFile());
  }
  SetSoundFontFolder(previous);
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  for (const RecordedMessageBox& box : ui.messageBoxes()) {
    EXPECT_NE(box.text.find("[Devices] SoundFont"), std::string::npos) << box.text;
  }
  // The rest goes on: once a font is there the deck plays.
  OpenInDialog(Write("song.mid", TempoChangeSong()));
  Command(kMidiPlay);
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_GT(Loudness(Play(300)), 1e-3);
}

// A wrong setting still plays, with the best font installed, and says so once.
TEST_F(MidiPlayback, ASoundFontSettingThatCannotBeUsedIsToldOnce) {
  const std::string song = Write("song.mid", TempoChangeSong());
  WriteText("jov300/broken.sf2", "RIFF....sfbk");
  const char* settings[] = {"[Devices]\nSoundFont=/nowhere/gm.sf2\n", "[Devices]\nSoundFont=/nowhere/gm.sf2\n",
                            "[Devices]\nSoundFont=broken.sf2\n",
                            "[Devices]\nSoundFont=/usr/share/sounds/sf2/TimGM6mb.sf2\n"};
  for (const char* setting : settings) {
    WriteText("jov300/jov.ini", setting);
    OpenInDialog(song);
    EXPECT_TRUE(MidiHasFile()) << setting;
    Command(kMidiPlay);
    EXPECT_GT(Loudness(Play(300)), 1e-3) << setting;
  }
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_NE(ui.messageBoxes()[0].text.find("[Devices] SoundFont"), std::string::npos);
  EXPECT_NE(ui.messageBoxes()[0].text.find("/nowhere/gm.sf2"), std::string::npos);
  EXPECT_NE(ui.messageBoxes()[1].text.find(Path("jov300/broken.sf2")), std::string::npos);
}

}  // namespace
