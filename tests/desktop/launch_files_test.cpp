// The files named on the command line: which player takes each, the one of a
// kind that is opened, the start's refusal of a file of no kind, and the
// rack started with them.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "platform/media/cd_settings.h"
#include "rack/rack_state.h"
#include "shell/launch_files.h"
#include "shell/shell_state.h"
#include "tests/desktop/desktop_rack.h"
#include "tests/sequencer/midi_bytes.h"
#include "wave/wave_deck.h"

namespace {

namespace fs = std::filesystem;

// The media of the sorting cases, made once per case in the test's folder.
class LaunchFileSortingTest : public DesktopRack {
 protected:
  void SetUp() override {
    WriteDisc("disc", {{75}, {75}});
    WriteSong("song.mid");
    WriteSong("SONG.MID");
    WriteSong("tune.bin");  // a standard MIDI file by its content
    const Bytes riff = RiffMidi(Cat({Header(0, 1, 480), Track(EndOfTrack(0))}));
    WriteText("riff.dat", std::string(riff.begin(), riff.end()));
    WriteText("broken.mid", "no song at all");
    WriteSound("a.wav");
    WriteSound("b.wav");
    WriteSound("sound.MID.wav");
    WriteText("notes.txt", "a text");
    WriteText("bad.cue", "FILE \"none.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    fs::create_directories(Path("folder.wav"));
  }
};

// "<left>: left, <opened> is the <kind> opened", each file as it was given.
struct LeftFile {
  const char* left;
  const char* opened;
  const char* kind;
};

struct SortCase {
  const char* what;
  std::vector<const char*> files;  // in the test's folder
  const char* sound;               // file names; "" for none
  const char* midi;
  const char* disc;
  std::optional<RackPlayer> first;
  std::vector<LeftFile> notes;
  const char* problem;  // "" for none; else the file and why
};

const SortCase kSortCases[] = {
    {"nothing", {}, "", "", "", std::nullopt, {}, ""},
    {"one of each kind", {"a.wav", "song.mid", "disc.cue"}, "a.wav", "song.mid", "disc.cue", RackPlayer::Wave, {}, ""},
    {"the first file names the player", {"disc.cue", "a.wav"}, "a.wav", "", "disc.cue", RackPlayer::Cd, {}, ""},
    {"a MIDI name in capitals", {"SONG.MID"}, "", "SONG.MID", "", RackPlayer::Midi, {}, ""},
    {"a MIDI file by its content", {"tune.bin"}, "", "tune.bin", "", RackPlayer::Midi, {}, ""},
    {"a RIFF MIDI file by its content", {"riff.dat"}, "", "riff.dat", "", RackPlayer::Midi, {}, ""},
    {"a MIDI name whose content is no song still goes to the deck",
     {"broken.mid"},
     "",
     "broken.mid",
     "",
     RackPlayer::Midi,
     {},
     ""},
    {"content wins over a name", {"sound.MID.wav"}, "sound.MID.wav", "", "", RackPlayer::Wave, {}, ""},
    {"the first sound is opened, the second left",
     {"a.wav", "b.wav"},
     "a.wav",
     "",
     "",
     RackPlayer::Wave,
     {{"b.wav", "a.wav", "sound file"}},
     ""},
    {"one of each kind in any order",
     {"song.mid", "a.wav", "SONG.MID", "b.wav"},
     "a.wav",
     "song.mid",
     "",
     RackPlayer::Midi,
     {{"SONG.MID", "song.mid", "MIDI file"}, {"b.wav", "a.wav", "sound file"}},
     ""},
    {"a missing file", {"a.wav", "gone.wav"}, "", "", "", std::nullopt, {}, "gone.wav: no such file"},
    {"a folder", {"folder.wav"}, "", "", "", std::nullopt, {}, "folder.wav: a folder, not a file"},
    {"a text", {"notes.txt", "a.wav"}, "", "", "", std::nullopt, {}, "notes.txt: not a sound, MIDI file or disc image"},
};

TEST_F(LaunchFileSortingTest, EachFileGoesToThePlayerOfItsKind) {
  for (const SortCase& c : kSortCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> files;
    for (const char* name : c.files) files.push_back(Path(name));
    const LaunchFileSorting sorting = SortLaunchFiles(files);
    const auto full = [this](const char* name) { return *name ? Path(name) : std::string(); };
    EXPECT_EQ(sorting.files.sound, full(c.sound));
    EXPECT_EQ(sorting.files.midi, full(c.midi));
    EXPECT_EQ(sorting.files.discImage, full(c.disc));
    EXPECT_EQ(sorting.files.firstPlayer, c.first);
    std::vector<std::string> notes;
    for (const LeftFile& note : c.notes) {
      notes.push_back(Path(note.left) + ": left, " + Path(note.opened) + " is the " + note.kind + " opened");
    }
    EXPECT_EQ(sorting.notes, notes);
    EXPECT_EQ(sorting.problem, *c.problem ? Path(c.problem) : std::string());
  }
}

TEST_F(LaunchFileSortingTest, ADiscImageThatDoesNotPlayIsRefusedWithItsReason) {
  const LaunchFileSorting sorting = SortLaunchFiles({Path("bad.cue")});
  EXPECT_EQ(sorting.problem.rfind(Path("bad.cue") + ": not a disc image that plays: ", 0), 0u) << sorting.problem;
  EXPECT_NE(sorting.problem.find("none.bin"), std::string::npos) << sorting.problem;
  EXPECT_EQ(sorting.problem.find('\n'), std::string::npos) << "the message is one line";
  EXPECT_TRUE(sorting.files.Empty());
}

TEST_F(LaunchFileSortingTest, AnUnreadableFileIsRefused) {
  chmod(Path("a.wav").c_str(), 0);
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits cannot be made to bind here";
  EXPECT_EQ(SortLaunchFiles({Path("a.wav")}).problem,
            Path("a.wav") + ": cannot be read (no permission, or not a regular file)");
}

TEST_F(LaunchFileSortingTest, APipeIsNeverOpenedToLookAtIt) {
  // Reading a pipe to tell its kind would wait for a writer that never comes.
  ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  EXPECT_EQ(SortLaunchFiles({Path("pipe.wav")}).problem,
            Path("pipe.wav") + ": cannot be read (no permission, or not a regular file)");
}

TEST_F(LaunchFileSortingTest, RelativeNamesComeBackAbsolute) {
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  const LaunchFileSorting sorting = SortLaunchFiles({"a.wav", "./song.mid"});
  fs::current_path(before);
  EXPECT_EQ(sorting.files.sound, Path("a.wav"));
  EXPECT_EQ(sorting.files.midi, dir.Path() + "/./song.mid");
}

TEST_F(LaunchFileSortingTest, HandedOverFilesOfNoKindAreLeftOut) {
  const LaunchFileSorting sorting =
      SortLaunchFiles({Path("gone.wav"), Path("notes.txt"), Path("song.mid")}, FilesOfNoKind::Skip);
  EXPECT_EQ(sorting.problem, "");
  EXPECT_EQ(sorting.files.midi, Path("song.mid"));
  EXPECT_EQ(sorting.files.firstPlayer, RackPlayer::Midi);
}

// --- the rack started with files ------------------------------------------------

TEST_F(DesktopRack, AStartWithADiscImagePlaysItAsTheCdWithoutWritingTheSetting) {
  const TestDisc setting = WriteDisc("setting", {{75}, {75}, {75}});
  const TestDisc named = WriteDisc("named", {{75}, {75}});
  WriteSettings("[Devices]\nCDAudio=" + setting.cue + "\n");
  Start({named.cue});
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.trackCount, 2);
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped") << "nothing plays by itself";
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Cd);
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  EXPECT_NE(ReadSettings().find("CDAudio=" + setting.cue), std::string::npos) << ReadSettings();
  EXPECT_EQ(ReadSettings().find(named.cue), std::string::npos) << ReadSettings();
}

TEST_F(DesktopRack, AStartWithAMidiFileLoadsItOnTheDeckAndShowsItsPanel) {
  WriteSettings("[Rack]\nMidiOn=NO\n");
  const std::string song = WriteSong("tune.mid");
  Start({song});
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 1) << "the deck that holds the file is shown";
  EXPECT_STREQ(Midi.path, song.c_str());
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Reply("status mymidi mode"), "stopped");
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Midi);
  EXPECT_GT(Midi.lengthMs, 2900);
}

TEST_F(DesktopRack, AStartWithASoundLoadsItOnTapeIAndNothingPlays) {
  WriteSettings("[Rack]\nWaveOn=NO\n");
  const std::string sound = WriteSound("sound.wav");
  Start({sound});
  EXPECT_EQ(Rack.shown[RackPanel::Wave], 1);
  EXPECT_EQ(Wave.tape1.path, sound);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Reply("status tape1 mode"), "stopped");
  EXPECT_EQ(Wave.SelectedWaveDeck, 1);
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Wave);
}

TEST_F(DesktopRack, AStartWithoutFilesKeepsTheSettingsDrive) {
  const TestDisc setting = WriteDisc("setting", {{75}, {75}, {75}});
  WriteSettings("[Devices]\nCDAudio=" + setting.cue + "\n");
  Start();
  EXPECT_EQ(Cd.trackCount, 3);
  EXPECT_EQ(ReadCdDriveSetting(), setting.cue);
  EXPECT_EQ(Midi.path[0], '\0');
}

}  // namespace
