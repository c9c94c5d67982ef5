// SPDX-License-Identifier: GPL-3.0-or-later
// The decks with the real waveaudio device on the manual clock: real files
// played to their end, paused and resumed, one deck taking over from the
// other, bad files, and what is heard.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/window/drop_files.h"
#include "rack/command_ids.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/deck_display.h"
#include "wave/wave_commands.h"

namespace {

// Plays real files on the decks and checks three things against each other: the deck's own state,
// the device's answers and the samples rendered. Opening a file also selects its deck, so
// Command(kWavePlay) goes to the deck opened last until a tape label command picks another. Sound
// comes from the manual engine alone: a test renders a stretch, and calls TakeRenderedOutput
// beforehand where it must not measure earlier output. The end of a file reaches the deck as a
// queued notice, which Render runs after its frames. DeckFiles puts a table of good and bad files
// through one common test while the other deck is in use.
std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// An empty reply makes stoi throw, so a query without an answer fails the test instead of passing
// for 0.
int Number(const std::string& reply) { return std::stoi(reply); }

using DeckPlay = LiveDecks;

TEST_F(DeckPlay, PlaysToTheEndAndRestsAtTheStart) {
  OpenWaveDeckFile(Wave.tape1, MakeTone("tone.wav", 440, 1.0));
  ASSERT_TRUE(DeckHasFile(Wave.tape1));
  EXPECT_EQ(Wave.tape1.lengthMs, 1000);
  EXPECT_NE(Wave.tape1.deviceId, 0u);
  Command(kWavePlay);
  // Empties the output gathered so far, so that the level below is measured on the next 500 ms
  // alone.
  engine->TakeRenderedOutput();
  Render(500);
  EXPECT_NEAR(Number(Status("tape1", "position")), 500, 12);
  EXPECT_GT(ToneLevel(engine->TakeRenderedOutput(), 440), 0.4);
  EXPECT_EQ(Wave.tape1.state, Playing);
  Render(600);  // past the end: the notice comes and is handled
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Status("tape1", "position"), "0");
  EXPECT_EQ(Status("tape1", "mode"), "stopped");
  // Then silence.
  engine->TakeRenderedOutput();
  Render(100);
  EXPECT_LT(ToneLevel(engine->TakeRenderedOutput(), 440), 0.001);
}

TEST_F(DeckPlay, PauseAndResumeContinueAtTheSameFrame) {
  // The exact samples are kept for comparison, since a tone level would not show a lost or
  // repeated frame.
  const std::vector<float> ramp = SixteenBitRamp(44100, 2, 0, 3);
  const std::string path = dir.File("ramp.wav");
  WriteSoundFile(path, 2, 44100, SF_FORMAT_PCM_16, ramp);
  OpenWaveDeckFile(Wave.tape1, path);
  Command(kWavePlay);
  engine->TakeRenderedOutput();
  // 4410 frames are 100 ms, the position expected below. RenderFrames is called directly, so the
  // queue is not run as it is in Render.
  engine->RenderFrames(4410);
  Command(kWavePlay);  // pause
  EXPECT_EQ(Wave.tape1.state, Paused);
  std::vector<float> heard = engine->TakeRenderedOutput();
  // Another 50 ms pass while paused: they must be silent and must not move the position on from
  // 100.
  engine->RenderFrames(2205);
  const std::vector<float> paused = engine->TakeRenderedOutput();
  EXPECT_TRUE(std::all_of(paused.begin(), paused.end(), [](float s) { return s == 0.0f; }));
  EXPECT_EQ(Status("tape1", "position"), "100");
  Command(kWavePlay);  // resume
  engine->RenderFrames(4410);
  const std::vector<float> after = engine->TakeRenderedOutput();
  heard.insert(heard.end(), after.begin(), after.end());
  // Two stretches of 4410 frames in two channels make 17640 samples. The paused output is left
  // out, so the two parts must join up as the unbroken start of the ramp.
  ASSERT_EQ(heard.size(), 2u * 8820);
  EXPECT_TRUE(std::equal(heard.begin(), heard.end(), ramp.begin()));
}

TEST_F(DeckPlay, AutoRepeatPlaysAgainFromTheStart) {
  OpenWaveDeckFile(Wave.tape2, MakeTone("short.wav", 440, 0.2));
  Wave.tape2.autoRepeat = 1;
  Command(kWavePlay);
  Render(250);  // the end comes within this render; its notice starts the play again
  EXPECT_EQ(Wave.tape2.state, Playing);
  EXPECT_EQ(Status("tape2", "mode"), "playing");
  // The notice is run after the whole 250 ms render, so the second play starts at the end of it
  // and not at 200 ms. These 100 ms are therefore all it has played.
  Render(100);
  EXPECT_NEAR(Number(Status("tape2", "position")), 100, 12);
}

TEST_F(DeckPlay, PlayingTape2StopsTape1WhereItIsAndItsToneTakesOver) {
  OpenWaveDeckFile(Wave.tape1, MakeTone("a440.wav", 440, 2.0));
  OpenWaveDeckFile(Wave.tape2, MakeTone("e660.wav", 660, 2.0));
  // tape2 was opened last and is the selected deck, so tape1 has to be picked before Play.
  Command(kTape1Label);
  Command(kWavePlay);
  engine->TakeRenderedOutput();
  Render(300);
  std::vector<float> out = engine->TakeRenderedOutput();
  EXPECT_GT(ToneLevel(out, 440), 0.4);
  // 300 ms hold 132 cycles of 440 Hz and 198 of 660 Hz. With whole cycles of both, one tone adds
  // next to nothing to the other's level.
  EXPECT_LT(ToneLevel(out, 660), 0.01);
  Command(kTape2Label);
  Command(kWavePlay);
  // Read before anything more is rendered, to show later that tape1 has not moved by even a
  // millisecond while tape2 played.
  const int kept = Number(Status("tape1", "position"));
  EXPECT_NEAR(kept, 300, 12);
  Render(300);
  out = engine->TakeRenderedOutput();
  EXPECT_GT(ToneLevel(out, 660), 0.4);
  EXPECT_LT(ToneLevel(out, 440), 0.01);
  EXPECT_EQ(Status("tape1", "mode"), "stopped");
  EXPECT_EQ(Number(Status("tape1", "position")), kept);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape2.state, Playing);
}

TEST_F(DeckPlay, HeldStepsMoveThePlayingDeck) {
  OpenWaveDeckFile(Wave.tape1, MakeTone("ten.wav", 440, 10.0, 1, 8000));
  Command(kWavePlay);
  Render(1000);
  Command(kWavePlay);  // pause at about 1 s
  const int paused = Number(Status("tape1", "position"));
  EXPECT_NEAR(paused, 1000, 12);
  // Calls the step function itself, so that one call is one step: 200 ms on from the paused
  // position, leaving the deck stopped rather than paused.
  ForwardStep(Rack.mainWindow, WM_COMMAND, kWaveForward, 0);
  EXPECT_EQ(Number(Status("tape1", "position")), paused + 200);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  // Starting from about 1200 ms, the ten steps must end at 0 exactly; stepping back at the start
  // must not go below it.
  for (int i = 0; i < 10; ++i) {
    RewindStep(Rack.mainWindow, WM_COMMAND, kWaveRewind, 0);
  }
  EXPECT_EQ(Status("tape1", "position"), "0");
}

// --- what a deck makes of real files, good and bad ------------------------------------

struct FileCase {
  // Becomes the last part of the test's name, where GoogleTest accepts letters, digits and
  // underscores.
  const char* name;
  // Makes the file (or folder) in the directory; returns its path.
  std::string (*make)(LiveDecks& t, const std::string& dir);
  const char* error;  // nullptr: it opens and plays
  // Compared only for a file that opens; the refused cases leave it at 0.
  int lengthMs;
  // nullptr leaves the format text unchecked, as the ogg case does.
  const char* format;
};

// GoogleTest finds this by the argument's type and prints the case name in its messages in place
// of the struct's raw bytes. It has to stay in the same namespace as FileCase.
void PrintTo(const FileCase& c, std::ostream* os) { *os << c.name; }

// LiveDecks is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class DeckFiles : public LiveDecks, public ::testing::WithParamInterface<FileCase> {};

// Compared as the start of a message, since more text may follow it.
const char kCorrupt[] = "The file is damaged or in a format this device does not read.";

std::string WriteBytes(const std::string& path, const std::string& bytes) {
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before its path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

TEST_P(DeckFiles, OpenOrRefuseAndTheOtherDeckPlaysOn) {
  const FileCase& c = GetParam();
  OpenWaveDeckFile(Wave.tape2, MakeTone("background.wav", 660, 5.0));
  Command(kWavePlay);
  Render(100);
  const std::string previous = MakeTone("previous.wav", 440, 1.0);
  // Gives tape1 a file to lose, so that a refusal can be told from a deck that was empty all
  // along.
  OpenWaveDeckFile(Wave.tape1, previous);
  const std::string path = c.make(*this, dir.Path());
  // The folder and the missing name have no bytes to read, so the comparison at the end is left
  // out for them.
  const bool isFile = std::filesystem::is_regular_file(path);
  const std::string before = isFile ? FileBytes(path) : "";

  OpenWaveDeckFile(Wave.tape1, path);
  if (c.error != nullptr) {
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    // The device's own words come first; the file and the reason may follow.
    EXPECT_EQ(ui.messageBoxes()[0].text.rfind(c.error, 0), 0u) << ui.messageBoxes()[0].text;
    EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
    // What is there but will not open is refused before the deck lets go of
    // its file; a name with nothing behind it reaches the device's open.
    if (std::filesystem::exists(path)) {
      EXPECT_EQ(Wave.tape1.path, previous);
    } else {
      EXPECT_FALSE(DeckHasFile(Wave.tape1));
    }
  } else {
    // The streamed text is evaluated only when the check fails, and then there is a first box to
    // read.
    EXPECT_TRUE(ui.messageBoxes().empty()) << ui.messageBoxes()[0].text;
    ASSERT_TRUE(DeckHasFile(Wave.tape1));
    EXPECT_EQ(Wave.tape1.lengthMs, c.lengthMs);
    if (c.format != nullptr) {
      EXPECT_EQ(DeckFormatText(Wave.tape1), c.format);
    }
    Command(kTape1Label);
    Command(kWavePlay);
    // The extra 100 ms carry the play past its end, and give the file of length 0 something to
    // render.
    Render(c.lengthMs + 100);
    EXPECT_EQ(Wave.tape1.state, Stopped);  // played to its end
    // Playing tape1 stopped tape2, so it is started again for the checks below. After a refusal it
    // was never stopped and must still be playing by itself.
    Command(kTape2Label);
    Command(kWavePlay);
  }
  Render(100);
  EXPECT_EQ(Status("tape2", "mode"), "playing");
  EXPECT_EQ(Wave.tape2.state, Playing);
  // Neither opening, playing nor refusing a file may change its bytes.
  if (isFile) {
    EXPECT_EQ(FileBytes(path), before);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, DeckFiles,
    ::testing::Values(
        FileCase{"text_named_wav",
                 [](LiveDecks&, const std::string& d) { return WriteBytes(d + "/notes.wav", "just some text\n"); },
                 kCorrupt, 0, nullptr},
        FileCase{"broken_header",
                 [](LiveDecks&, const std::string& d) {
                   // The length 16 is needed because the text holds zero bytes, at which a plain C
                   // string would end. The 0xFF bytes after it fall on the format chunk's size and
                   // fields.
                   return WriteBytes(d + "/broken.wav",
                                     std::string("RIFF\x24\x00\x00\x00WAVEfmt ", 16) + std::string(40, '\xff'));
                 },
                 kCorrupt, 0, nullptr},
        FileCase{"folder",
                 [](LiveDecks&, const std::string& d) {
                   // The folder is given a sound file's extension, so its name alone does not tell
                   // it from a file.
                   std::filesystem::create_directory(d + "/takes.wav");
                   return d + "/takes.wav";
                 },
                 "The name is a folder, not a file.", 0, nullptr},
        FileCase{"missing", [](LiveDecks&, const std::string& d) { return d + "/gone.wav"; },
                 "The file cannot be found. Check the path and the file name.", 0, nullptr},
        FileCase{"empty_wav", [](LiveDecks& t, const std::string&) { return t.MakeTone("empty.wav", 440, 0.0); },
                 nullptr, 0, "Stereo 44.100KHz 16-bits"},
        FileCase{"truncated",
                 [](LiveDecks& t, const std::string& d) {
                   const std::string whole = FileBytes(t.MakeTone("whole.wav", 440, 1.0));
                   // Keeps the 44 header bytes and 22050 frames of 4 bytes. The header still
                   // announces 44100 frames, yet the expected length is 500 ms, that of the sound
                   // actually there.
                   return WriteBytes(d + "/cut.wav", whole.substr(0, 44 + 4 * 22050));
                 },
                 nullptr, 500, "Stereo 44.100KHz 16-bits"},
        FileCase{"eight_bit_mono_11025",
                 [](LiveDecks& t, const std::string&) {
                   return t.MakeTone("phone.wav", 440, 1.0, 1, 11025, SF_FORMAT_PCM_U8);
                 },
                 nullptr, 1000, "Mono 11.025KHz 8-bits"},
        FileCase{"odd_name",
                 [](LiveDecks& t, const std::string&) { return t.MakeTone("-a \"b\" ñ 'c' notify.wav", 440, 0.3); },
                 nullptr, 300, "Stereo 44.100KHz 16-bits"},
        FileCase{"flac",
                 [](LiveDecks& t, const std::string&) {
                   return t.MakeTone("song.flac", 440, 0.5, 2, 48000, SF_FORMAT_PCM_24, SF_FORMAT_FLAC);
                 },
                 nullptr, 500, "Stereo 48.000KHz 24-bits"},
        FileCase{"ogg",
                 [](LiveDecks& t, const std::string&) {
                   return t.MakeTone("song.ogg", 440, 0.5, 2, 44100, SF_FORMAT_VORBIS, SF_FORMAT_OGG);
                 },
                 nullptr, 500, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A WAV of silence of that many frames whose data the file system holds as
// a hole, so that hours take no room.
std::string SparseWav(const std::string& path, std::uint32_t frames) {
  // 16-bit stereo takes 4 bytes a frame. Three hours are 476280000 frames or 1905120000 bytes,
  // which fits 32 bits; from about 1.07 billion frames on, the sizes would wrap.
  const std::uint32_t data = frames * 4;
  std::string header = "RIFF";
  auto word = [&](std::uint32_t v, int bytes) {
    // WAV numbers go low byte first: 44100 is 0xAC44 and is written as 44 AC 00 00.
    for (int i = 0; i < bytes; ++i) header.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  };
  // The RIFF size leaves out its own first 8 bytes, so of the 44-byte header 36 are counted.
  word(36 + data, 4);
  header += "WAVEfmt ";
  // The size of the six format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
  word(16, 4);
  word(1, 2);  // PCM
  word(2, 2);  // stereo
  word(44100, 4);
  word(44100 * 4, 4);
  word(4, 2);
  word(16, 2);
  header += "data";
  word(data, 4);
  WriteBytes(path, header);
  // Growing the file fills it with zero bytes, which are silence in 16-bit PCM. The header has to
  // be written and closed by then.
  std::filesystem::resize_file(path, header.size() + data);
  return path;
}

TEST_F(DeckPlay, AThreeHourFileShowsItsLengthPositionAndBarRight) {
  OpenWaveDeckFile(Wave.tape1, SparseWav(dir.File("three hours.wav"), 3u * 3600 * 44100));
  ASSERT_TRUE(DeckHasFile(Wave.tape1));
  // Going from frames to ms with a multiplication by 1000 first passes 476 thousand million, far
  // beyond 32 bits. A length this great shows whether the sums are done wide enough.
  EXPECT_EQ(Wave.tape1.lengthMs, 10800000);
  // Minutes run on past 59; there is no field for hours.
  EXPECT_EQ(DeckLengthText(Wave.tape1), "180:00.000");
  Command(kTape1Info);
  mciSendString("seek tape1 to 5400000", nullptr, 0, nullptr);
  DrawDeckPosition(Wave.tape1);
  const DeckRect& bar = Wave.tape1.progressBar;
  int cyan = 0;
  // Counts along one row of pixels. The bar's y is measured from the top of the wave panel, so the
  // panel's own place in the window is added.
  for (int x = bar.x; x < bar.x + bar.width; ++x) {
    cyan += WindowPixel(x, Rack.top[RackPanel::Wave] + bar.y) == Rgb(0, 255, 255) ? 1 : 0;
  }
  EXPECT_EQ(cyan, 56);
  // Played on from the middle, and to its end.
  Command(kWavePlay);
  Render(500);
  EXPECT_NEAR(Number(Status("tape1", "position")), 5400500, 12);
  Command(kWaveStop);
  // 200 ms before the end, so that the 300 ms render below passes it.
  mciSendString("seek tape1 to 10799800", nullptr, 0, nullptr);
  Command(kWavePlay);
  Render(300);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Status("tape1", "position"), "0");
}

TEST_F(DeckPlay, AnEightBitFileAt11025HzPlaysAtItsPitch) {
  OpenWaveDeckFile(Wave.tape1, MakeTone("low.wav", 440, 1.0, 1, 11025, SF_FORMAT_PCM_U8));
  Command(kWavePlay);
  // The first 50 ms are rendered and thrown away, so the levels are taken from steady play.
  Render(50);
  engine->TakeRenderedOutput();
  Render(500);
  const std::vector<float> out = engine->TakeRenderedOutput();
  EXPECT_GT(ToneLevel(out, 440), 0.4);
  // Frames sent out without conversion from 11025 to 44100 Hz would sound four times too high, at
  // 1760 Hz.
  EXPECT_LT(ToneLevel(out, 440 * 44100.0 / 11025), 0.01);
  // A near miss in pitch would show here: 500 ms hold 220 cycles of 440 Hz and 230 of 460 Hz, so a
  // true 440 Hz tone leaves almost nothing at 460.
  EXPECT_LT(ToneLevel(out, 460), 0.05);
}

TEST_F(DeckPlay, AFileDeletedOrReplacedWhileItPlaysPlaysOn) {
  const std::string path = MakeTone("going.wav", 440, 0.5);
  OpenWaveDeckFile(Wave.tape1, path);
  Command(kWavePlay);
  Render(100);
  std::filesystem::remove(path);
  Render(100);
  // Differs in both pitch and length, so a deck that went back to the file by name would be heard
  // at 660 Hz or show 3000 ms.
  MakeTone("going.wav", 660, 3.0);  // a new file of the same name
  engine->TakeRenderedOutput();
  Render(200);
  EXPECT_GT(ToneLevel(engine->TakeRenderedOutput(), 440), 0.4);
  // Brings the total to 600 ms, past the end of the first file's 500 but far from that of the new
  // one.
  Render(200);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape1.lengthMs, 500);
}

TEST_F(DeckPlay, ADroppedFileOpensOnTheDeckAndABadOneIsRefused) {
  const std::string song = MakeTone("dropped take.wav", 440, 0.5);
  const int y = Rack.top[RackPanel::Wave] + 80;
  SendMessage(Rack.mainWindow, WM_DROPFILES, reinterpret_cast<WParam>(CreateDrop({song}, Point{330, y})), 0);
  EXPECT_EQ(Wave.tape2.path, song);
  EXPECT_EQ(Wave.tape2.lengthMs, 500);
  EXPECT_EQ(Wave.SelectedWaveDeck, 2);
  Render(100);
  EXPECT_EQ(Wave.tape2.state, Playing) << "a dropped file plays at once";

  std::filesystem::create_directory(dir.File("folder"));
  // The length 14 keeps the zero bytes inside the text. It is a MIDI header with no track after
  // it, which the wave device must refuse as it does damaged sound.
  const std::string midi = WriteBytes(dir.File("tune.mid"), std::string("MThd\0\0\0\x06\0\0\0\x01\0\x60", 14));
  struct Case {
    std::string path;
    const char* text;
  };
  for (const Case& c : {Case{dir.File("folder"), "The name is a folder, not a file."}, Case{midi, kCorrupt}}) {
    SendMessage(Rack.mainWindow, WM_DROPFILES, reinterpret_cast<WParam>(CreateDrop({c.path}, Point{150, y})), 0);
    // Stops the test before back() is called on an empty list. The boxes add up over both rounds,
    // but the two texts differ, so the first round's box cannot pass for the second's.
    ASSERT_FALSE(ui.messageBoxes().empty());
    EXPECT_EQ(ui.messageBoxes().back().text.rfind(c.text, 0), 0u) << ui.messageBoxes().back().text;
    EXPECT_FALSE(DeckHasFile(Wave.tape1));
    // Nothing is rendered in this loop, so tape2 is still about 100 ms into its 500 and could stop
    // only through the refused drop.
    EXPECT_EQ(Wave.tape2.state, Playing);
  }
}

}  // namespace
