// SPDX-License-Identifier: GPL-3.0-or-later
// The files named on the command line: which player takes each (folders,
// URIs and M3U lists among the names), what is told of those that do not
// open, and the rack started with them, playing.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "platform/media/cd_settings.h"
#include "platform/window/drop_files.h"
#include "rack/rack_state.h"
#include "shell/launch_files.h"
#include "shell/launch_names.h"
#include "shell/shell_state.h"
#include "tests/cd/tone_track.h"
#include "tests/desktop/desktop_rack.h"
#include "tests/sequencer/midi_bytes.h"
#include "wave/wave_deck.h"

namespace {

namespace fs = std::filesystem;

// The media of the sorting cases, made once per case in the test's folder.
class LaunchFileSortingTest : public DesktopRack {
 protected:
  // Makes the files that the sorting cases name. Their kinds are told by content as well as by
  // name, so several of them carry a name that says nothing of what they hold.
  void SetUp() override {
    WriteDisc("disc", {{75}, {75}});
    WriteSong("song.mid");
    // A file of its own beside song.mid where the file system tells capitals apart; the two are
    // used together to check order.
    WriteSong("SONG.MID");
    WriteSong("tune.bin");  // a standard MIDI file by its content
    // The song has no notes, just the end of its one track. That is enough for the sorting to know
    // it as MIDI inside its RIFF wrapping.
    const Bytes riff = RiffMidi(Cat({Header(0, 1, 480), Track(EndOfTrack(0))}));
    WriteText("riff.dat", std::string(riff.begin(), riff.end()));
    WriteText("broken.mid", "no song at all");
    WriteSound("a.wav");
    WriteSound("b.wav");
    // The .MID stands in the middle of the name, and the content is a sound.
    WriteSound("sound.MID.wav");
    WriteText("notes.txt", "a text");
    // The sheet itself is well formed, but the sector file it names is not made, so the image
    // cannot open.
    WriteText("bad.cue", "FILE \"none.bin\" BINARY\n  TRACK 01 AUDIO\n    INDEX 01 00:00:00\n");
    // An empty folder named like a sound: it must be handled as a folder, whatever its ending
    // says.
    fs::create_directories(Path("folder.wav"));
  }
};

// One command line and what the sorting must make of it. Names are relative to the test's folder
// and become full paths when the case runs; the expected lists are compared in order.
struct SortCase {
  const char* what;
  std::vector<const char*> files;  // in the test's folder
  std::vector<const char*> sounds;
  std::vector<const char*> midis;
  const char* disc;  // "" for none
  // The player of the first file that opens, in command line order; nullopt when none does. For
  // notes.txt followed by a.wav it is Wave, because the text does not count.
  std::optional<RackPlayer> first;
  // Each "<file>: <why>", the file as it was given.
  std::vector<const char*> problems;
};

// The columns follow SortCase: the case's name, the files given, then the expected sounds, MIDI
// files, disc image, first player and problems. A file that appears in the second column must turn
// up again in one of the later ones.
const SortCase kSortCases[] = {
    {"nothing", {}, {}, {}, "", std::nullopt, {}},
    {"one of each kind", {"a.wav", "song.mid", "disc.cue"}, {"a.wav"}, {"song.mid"}, "disc.cue", RackPlayer::Wave, {}},
    {"the first file names the player", {"disc.cue", "a.wav"}, {"a.wav"}, {}, "disc.cue", RackPlayer::Cd, {}},
    {"a MIDI name in capitals", {"SONG.MID"}, {}, {"SONG.MID"}, "", RackPlayer::Midi, {}},
    {"a MIDI file by its content", {"tune.bin"}, {}, {"tune.bin"}, "", RackPlayer::Midi, {}},
    {"a RIFF MIDI file by its content", {"riff.dat"}, {}, {"riff.dat"}, "", RackPlayer::Midi, {}},
    {"a MIDI name whose content is no song still goes to the deck",
     {"broken.mid"},
     {},
     {"broken.mid"},
     "",
     RackPlayer::Midi,
     {}},
    {"content wins over a name", {"sound.MID.wav"}, {"sound.MID.wav"}, {}, "", RackPlayer::Wave, {}},
    {"every sound is kept, in order", {"b.wav", "a.wav"}, {"b.wav", "a.wav"}, {}, "", RackPlayer::Wave, {}},
    {"each kind in its order",
     {"song.mid", "a.wav", "SONG.MID", "b.wav"},
     {"a.wav", "b.wav"},
     {"song.mid", "SONG.MID"},
     "",
     RackPlayer::Midi,
     {}},
    {"a missing file among good ones",
     {"a.wav", "gone.wav"},
     {"a.wav"},
     {},
     "",
     RackPlayer::Wave,
     {"gone.wav: no such file"}},
    {"a text among good ones",
     {"notes.txt", "a.wav"},
     {"a.wav"},
     {},
     "",
     RackPlayer::Wave,
     {"notes.txt: not a sound, MIDI file or disc image"}},
    {"a folder without sounds",
     {"folder.wav"},
     {},
     {},
     "",
     std::nullopt,
     {"folder.wav: a folder without sound or MIDI files"}},
    {"one drive for two disc images",
     {"disc.cue", "other.cue"},
     {},
     {},
     "disc.cue",
     RackPlayer::Cd,
     {"other.cue: left, the CD plays the disc image named first"}},
};

TEST_F(LaunchFileSortingTest, EachFileGoesToThePlayerOfItsKind) {
  // The last case needs a second image that would play, so that it is left out for coming second
  // and not for being bad.
  WriteDisc("other", {{75}});
  for (const SortCase& c : kSortCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> files;
    for (const char* name : c.files) files.push_back(Path(name));
    const LaunchFileSorting sorting = SortLaunchFiles(files);
    // Puts the test's folder before each name. It serves the problems too, since a problem line
    // begins with the file's name: "gone.wav: no such file" becomes the full path followed by the
    // same reason.
    const auto full = [this](const std::vector<const char*>& names) {
      std::vector<std::string> paths;
      for (const char* name : names) paths.push_back(Path(name));
      return paths;
    };
    EXPECT_EQ(sorting.files.sounds, full(c.sounds));
    EXPECT_EQ(sorting.files.midis, full(c.midis));
    // An empty name is kept empty here; passed through Path it would become the folder's own path
    // and never match.
    EXPECT_EQ(sorting.files.discImage, *c.disc ? Path(c.disc) : std::string());
    EXPECT_EQ(sorting.files.firstPlayer, c.first);
    EXPECT_EQ(sorting.problems, full(c.problems));
    EXPECT_EQ(sorting.names, files) << "every name that is a path is handed over, gone or not";
  }
}

TEST_F(LaunchFileSortingTest, ADiscImageThatDoesNotPlayIsToldWithItsReason) {
  const LaunchFileSorting sorting = SortLaunchFiles({Path("bad.cue")});
  ASSERT_EQ(sorting.problems.size(), 1u);
  const std::string& problem = sorting.problems[0];
  // Finding the prefix at position 0 means that the line starts with it. The text after it is the
  // reader's own reason and is checked loosely, for the missing file's name and for being a single
  // line.
  EXPECT_EQ(problem.rfind(Path("bad.cue") + ": not a disc image that plays: ", 0), 0u) << problem;
  EXPECT_NE(problem.find("none.bin"), std::string::npos) << problem;
  EXPECT_EQ(problem.find('\n'), std::string::npos) << "the line is one line";
  EXPECT_TRUE(sorting.files.Empty());
}

TEST_F(LaunchFileSortingTest, AnUnreadableFileIsTold) {
  // The mode is taken away before the check below, which skips the test where permission bits do
  // not hold, as for a root user who reads the file regardless.
  chmod(Path("a.wav").c_str(), 0);
  PermissionsBind bind;
  if (!bind.Active()) GTEST_SKIP() << "permission bits cannot be made to bind here";
  EXPECT_EQ(SortLaunchFiles({Path("a.wav")}).problems,
            std::vector<std::string>{Path("a.wav") + ": cannot be read (no permission, or not a regular file)"});
}

TEST_F(LaunchFileSortingTest, APipeIsNeverOpenedToLookAtIt) {
  // Reading a pipe to tell its kind would wait for a writer that never comes.
  ASSERT_EQ(mkfifo(Path("pipe.wav").c_str(), 0600), 0);
  // The reason is the one an unreadable file gets. Were the pipe opened for reading, this call
  // would hang rather than return a wrong answer.
  EXPECT_EQ(SortLaunchFiles({Path("pipe.wav")}).problems,
            std::vector<std::string>{Path("pipe.wav") + ": cannot be read (no permission, or not a regular file)"});
}

TEST_F(LaunchFileSortingTest, RelativeNamesComeBackAbsolute) {
  // The current folder belongs to the whole process. It is put back before the expectations, so a
  // mismatch cannot leave later tests in the scratch folder.
  const fs::path before = fs::current_path();
  fs::current_path(dir.Path());
  const LaunchFileSorting sorting = SortLaunchFiles({"a.wav", "./song.mid", "file://" + Path("b.wav")});
  fs::current_path(before);
  EXPECT_EQ(sorting.files.sounds, (std::vector<std::string>{Path("a.wav"), Path("b.wav")}));
  // Here the names keep the order of the command line, while the lists above are split by kind.
  // The "./" stays in the path: the name is made absolute, not tidied.
  EXPECT_EQ(sorting.files.midis, std::vector<std::string>{dir.Path() + "/./song.mid"});
  // What a running rack in another folder is handed: the same files.
  EXPECT_EQ(sorting.names, (std::vector<std::string>{Path("a.wav"), dir.Path() + "/./song.mid", Path("b.wav")}));
}

TEST_F(LaunchFileSortingTest, AFolderStandsForItsSoundAndMidiFilesInNameOrder) {
  fs::create_directories(Path("album/sub"));
  // The names are written out of order on purpose. Sorted by bytes, "Track 2" would come first for
  // its capital; the expected order ignores case and compares 1, 2 and 10 as numbers. The hidden
  // file and the one in the subfolder must both be missing from the result.
  for (const char* name : {"track 10.wav", "Track 2.wav", "track 1.wav", ".hidden.wav", "sub/inner.wav"}) {
    WriteSound("album/" + std::string(name));
  }
  WriteSong("album/intro.mid");
  WriteText("album/cover.txt", "not a sound");
  const LaunchFileSorting sorting = SortLaunchFiles({Path("album")});
  EXPECT_EQ(sorting.files.sounds, (std::vector<std::string>{Path("album/track 1.wav"), Path("album/Track 2.wav"),
                                                            Path("album/track 10.wav")}));
  EXPECT_EQ(sorting.files.midis, std::vector<std::string>{Path("album/intro.mid")});
  EXPECT_EQ(sorting.files.firstPlayer, RackPlayer::Midi) << "intro.mid comes first by name";
  EXPECT_TRUE(sorting.problems.empty()) << "what is no sound in a folder is no problem of the user's";
}

TEST_F(LaunchFileSortingTest, FileUrisAreLocalFilesAndOtherAddressesAreTold) {
  WriteSound("a b#1.wav");
  // %20 is a space and %23 a number sign, so this decodes to the file written above. An unescaped
  // number sign would start the fragment and cut the name short.
  const std::string escaped = dir.Path() + "/a%20b%231.wav";
  // The first three open: the scheme may be in capitals, localhost counts as this computer, and a
  // query and fragment are dropped. The others fail for another scheme, another host, an escape
  // cut off after one digit, and an escape for a zero byte, which no path can hold.
  const struct {
    std::string name;
    std::string problem;  // "" when it opens as a b#1.wav
  } kCases[] = {
      {"file://" + escaped, ""},
      {"FILE://localhost" + escaped, ""},
      {"file://" + escaped + "?query#part", ""},
      {"http://example.org/a.wav", "not a file on this computer (only file:// addresses open)"},
      {"file://elsewhere" + escaped, "a file of another computer (elsewhere)"},
      {"file://" + dir.Path() + "/a%2", "not a file address that can be read"},
      {"file://" + dir.Path() + "/a%00.wav", "not a file address that can be read"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    const LaunchFileSorting sorting = SortLaunchFiles({c.name});
    if (c.problem.empty()) {
      EXPECT_EQ(sorting.files.sounds, std::vector<std::string>{Path("a b#1.wav")});
      EXPECT_TRUE(sorting.problems.empty());
    } else {
      EXPECT_TRUE(sorting.files.Empty());
      // The problem quotes the address as it was given, with its escapes, not the decoded path.
      EXPECT_EQ(sorting.problems, std::vector<std::string>{c.name + ": " + c.problem});
    }
  }
}

TEST_F(LaunchFileSortingTest, AnM3uListGivesItsWaveAndMidiEntries) {
  // Entries are relative to the list's own folder and keep the list's order, so b.wav stays before
  // a.wav, unlike in a folder. The #EXTM3U line is no entry: the two left out are notes.txt, which
  // is no media, and gone.wav, which does not exist.
  WriteText("list.m3u", "#EXTM3U\nb.wav\nsong.mid\nnotes.txt\ngone.wav\na.wav\n");
  const LaunchFileSorting sorting = SortLaunchFiles({Path("list.m3u")});
  EXPECT_EQ(sorting.files.sounds, (std::vector<std::string>{Path("b.wav"), Path("a.wav")}));
  EXPECT_EQ(sorting.files.midis, std::vector<std::string>{Path("song.mid")});
  EXPECT_EQ(sorting.problems,
            std::vector<std::string>{Path("list.m3u") +
                                     ": 2 entries are not wave or MIDI files on this computer and were left out"});
  // With no entry left over, the list gets a line of its own instead of a count.
  WriteText("empty.m3u", "notes.txt\n");
  EXPECT_EQ(SortLaunchFiles({Path("empty.m3u")}).problems,
            std::vector<std::string>{Path("empty.m3u") + ": names no wave or MIDI files that are on this computer"});
}

TEST(LaunchNames, NameOrderIsAFileManagersOrder) {
  // Numbers compare by value, so 01, 2 and 10 stand in that order and "track 02b" falls between
  // "track 2" and "track 10". Letters compare without case, and B.wav goes before b.wav where
  // nothing else differs.
  const std::vector<std::string> sorted = {"01 intro.wav", "2.wav",       "10.wav",        "a.wav",       "B.wav",
                                           "b.wav",        "track 2.wav", "track 02b.wav", "track 10.wav"};
  for (std::size_t i = 0; i < sorted.size(); ++i) {
    // Each pair is compared both ways, and each name with itself. Equal names must give false, as
    // the ordering passed to a standard sort has to.
    for (std::size_t j = 0; j < sorted.size(); ++j) {
      EXPECT_EQ(ComesBeforeByName(sorted[i], sorted[j]), i < j) << sorted[i] << " / " << sorted[j];
    }
  }
}

// --- the rack started with files ------------------------------------------------

TEST_F(DesktopRack, AStartWithADiscImagePlaysItAsTheCdWithoutWritingTheSetting) {
  // Three tracks against two: the track count tells which of the images was opened.
  const TestDisc setting = WriteDisc("setting", {{75}, {75}, {75}});
  const TestDisc named = WriteDisc("named", {{75}, {75}});
  WriteSettings("[Devices]\nCDAudio=" + setting.cue + "\n");
  Start({named.cue});
  EXPECT_EQ(Cd.discReady, 1);
  EXPECT_EQ(Cd.trackCount, 2);
  EXPECT_EQ(Reply("status cdaudio mode"), "playing") << "the disc plays as a desktop player plays it";
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Cd);
  // The settings are read after the window has closed, so that anything written on closing is
  // checked as well. TearDown then finds no window to close.
  SendMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  Settle();
  EXPECT_NE(ReadSettings().find("CDAudio=" + setting.cue), std::string::npos) << ReadSettings();
  EXPECT_EQ(ReadSettings().find(named.cue), std::string::npos) << ReadSettings();
}

TEST_F(DesktopRack, AStartWithAMidiFilePlaysItOnTheDeckAndShowsItsPanel) {
  // The panel is off in the settings, so finding it shown below is the work of the start.
  WriteSettings("[Rack]\nMidiOn=NO\n");
  const std::string song = WriteSong("tune.mid");
  Start({song});
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 1) << "the deck that holds the file is shown";
  EXPECT_STREQ(Midi.path, song.c_str());
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Reply("status mymidi mode"), "playing");
  EXPECT_EQ(Midi.playsFromPlaylist, 0) << "one file is no list";
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Midi);
  // The song lasts 3000 ms; the bound leaves 100 ms for rounding in the length.
  EXPECT_GT(Midi.lengthMs, 2900);
}

TEST_F(DesktopRack, AStartWithASoundPlaysItOnTapeI) {
  WriteSettings("[Rack]\nWaveOn=NO\n");
  const std::string sound = WriteTone("sound.wav", 3, 1.0);
  Start({sound});
  EXPECT_EQ(Rack.shown[RackPanel::Wave], 1);
  EXPECT_EQ(Wave.tape1.path, sound);
  EXPECT_EQ(Wave.tape1.state, Playing);
  EXPECT_EQ(Reply("status tape1 mode"), "playing");
  EXPECT_EQ(Wave.SelectedWaveDeck, 1);
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Wave);
  // Half a second is 22050 frames. The part examined starts at frame 4410 and is 11025 long, so it
  // ends at 15435, clear of both ends.
  const std::vector<float> heard = Heard(kFramesPerSecond / 2);
  EXPECT_EQ(ToneTrack(heard, kFramesPerSecond / 10, kFramesPerSecond / 4), 3) << "its tone is heard without a key";
}

TEST_F(DesktopRack, ThreeSoundsPlayOneAfterAnotherWithoutAKey) {
  const std::vector<std::string> sounds = {WriteTone("one.wav", 2, 0.5), WriteTone("two.wav", 5, 0.5),
                                           WriteTone("three.wav", 9, 0.5)};
  Start(sounds);
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 1) << "the others follow the first as the deck's current list";
  const std::vector<float> heard = Heard(2 * kFramesPerSecond);
  // The middle of each half second: each file's tone in turn, and then silence.
  const std::size_t quarter = kFramesPerSecond / 4;
  std::vector<int> tones;
  // Each file fills 22050 frames. The windows start at 5513, 27563, 49613 and 71663 and are 11025
  // long, so each lies within one half second and a short gap at a change of file does not matter.
  // The next start, 93713, is past the 88200 frames rendered.
  for (std::size_t at = quarter - quarter / 2; at + quarter <= 2 * kFramesPerSecond; at += 2 * quarter) {
    tones.push_back(ToneTrack(heard, at, quarter));
  }
  // The 0 is the fourth window, after the last file: the list ends and does not start over.
  EXPECT_EQ(tones, (std::vector<int>{2, 5, 9, 0}));
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(DesktopRack, AFolderPlaysItsSoundsInNameOrder) {
  std::filesystem::create_directories(Path("album"));
  // By bytes "track 10" would sort before "track 2"; hearing tone 4 before tone 7 shows that the
  // numbers were compared.
  WriteTone("album/track 10.wav", 7, 0.5);
  WriteTone("album/track 2.wav", 4, 0.5);
  WriteText("album/folder.jpg", "a picture");
  Start({Path("album")});
  const std::vector<float> heard = Heard(kFramesPerSecond);
  const std::size_t quarter = kFramesPerSecond / 4;
  EXPECT_EQ(ToneTrack(heard, quarter / 2, quarter), 4);
  // This window starts at frame 27562, inside the second file, which begins at 22050.
  EXPECT_EQ(ToneTrack(heard, 2 * quarter + quarter / 2, quarter), 7);
  EXPECT_TRUE(ui.messageBoxes().empty());
}

TEST_F(DesktopRack, ABadFileAmongGoodOnesIsToldInOneBoxWhileTheGoodOnesPlay) {
  const std::string sound = WriteTone("good.wav", 6, 1.0);
  const std::string song = WriteSong("good.mid");
  const std::string text = WriteText("notes.txt", "a text");
  // The text is named first but opens nowhere, so the sound after it decides the player. Two of
  // the four names fail, yet a single box has to tell both.
  Start({text, sound, Path("gone.wav"), song});
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  const RecordedMessageBox& box = ui.messageBoxes()[0];
  EXPECT_EQ(box.caption, "JOV300 Sound Utility");
  EXPECT_NE(box.text.find(text + ": not a sound, MIDI file or disc image"), std::string::npos) << box.text;
  EXPECT_NE(box.text.find(Path("gone.wav") + ": no such file"), std::string::npos) << box.text;
  EXPECT_EQ(Wave.tape1.state, Playing);
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Wave) << "the first file that opens names the player";
  EXPECT_EQ(ToneTrack(Heard(kFramesPerSecond / 2), kFramesPerSecond / 10, kFramesPerSecond / 4), 6);
}

TEST_F(DesktopRack, FilesBeyondAListsFiftyAreToldAndTheOthersPlay) {
  std::vector<std::string> sounds;
  // The files are s100.wav to s151.wav. A list takes fifty, up to s149.wav, which leaves s150.wav
  // and s151.wav to be told.
  for (int i = 0; i < 52; ++i) sounds.push_back(WriteTone("s" + std::to_string(100 + i) + ".wav", 1, 0.1));
  Start(sounds);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_NE(ui.messageBoxes()[0].text.find("the last 2 files, from s150.wav on, were left out"), std::string::npos)
      << ui.messageBoxes()[0].text;
  EXPECT_EQ(Wave.tape1.state, Playing);
  // The list is cut at its end, so the first file named is still the one that plays.
  EXPECT_EQ(Wave.tape1.path, sounds[0]);
}

TEST_F(DesktopRack, SoundsDroppedOnTapeIIPlayThereInTurnAndAMidiFileAmongThemIsTold) {
  // The song is dropped between the two sounds: leaving it out must not stop the second sound from
  // following the first.
  const std::string a = WriteTone("a.wav", 4, 0.5);
  const std::string b = WriteTone("b.wav", 7, 0.5);
  const std::string song = WriteSong("song.mid");
  Start();
  // TAPE II's door, by its OPEN mark.
  SendMessage(Rack.mainWindow, WM_DROPFILES,
              reinterpret_cast<WParam>(CreateDrop({a, song, b}, Point{300, Rack.top[RackPanel::Wave] + 30})), 0);
  Settle();
  EXPECT_EQ(Wave.tape2.path, a);
  EXPECT_EQ(Wave.tape2.state, Playing);
  // A start puts its sounds on TAPE I; a drop goes to the deck under the pointer and leaves the
  // other empty.
  EXPECT_FALSE(DeckHasFile(Wave.tape1));
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  // Dropped on a tape deck, the song is told as no sound file, though a start would have taken it
  // as MIDI.
  EXPECT_NE(ui.messageBoxes()[0].text.find(song + ": not a sound file"), std::string::npos)
      << ui.messageBoxes()[0].text;
  const std::vector<float> heard = Heard(kFramesPerSecond);
  EXPECT_EQ(ToneTrack(heard, kFramesPerSecond / 8, kFramesPerSecond / 4), 4);
  EXPECT_EQ(ToneTrack(heard, kFramesPerSecond / 2 + kFramesPerSecond / 8, kFramesPerSecond / 4), 7);
}

TEST_F(DesktopRack, AStartWithoutFilesKeepsTheSettingsDrive) {
  const TestDisc setting = WriteDisc("setting", {{75}, {75}, {75}});
  WriteSettings("[Devices]\nCDAudio=" + setting.cue + "\n");
  Start();
  EXPECT_EQ(Cd.trackCount, 3);
  // With no image named at the start, the drive is still the one from jov.ini.
  EXPECT_EQ(ReadCdDriveSetting(), setting.cue);
  EXPECT_EQ(Midi.path[0], '\0');
  // The disc is loaded but waits: it is an image named at the start that plays by itself.
  EXPECT_EQ(Reply("status cdaudio mode"), "stopped");
}

}  // namespace
