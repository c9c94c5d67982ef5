// SPDX-License-Identifier: GPL-3.0-or-later
// The deck side of playlist play: play-next loads the item at the list's
// index and plays it, each end moves on to the next, the end of the list
// rests or starts again with auto repeat, and stop starts the list afresh.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "rack/command_ids.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/wave_commands.h"

namespace {

using Strings = std::vector<std::string>;

// Runs the wave decks against a scripted MCI driver and a real list file on disk. A test writes
// the list, switches a deck to playlist play and presses Play. It then feeds in the notices that
// end each item, and checks the command strings, the shared list index and the deck's own state.
class DeckPlaylist : public ScriptedDecks {
 protected:
  void WriteList(const std::string& text) {
    // The list sits beside the settings file, so each call replaces the previous list. Binary mode
    // keeps the CR LF endings as given, and the temporary stream closes at the end of the
    // statement, so the text is on disk before a command reads it.
    const std::filesystem::path list = std::filesystem::path(SettingsPath()).parent_path() / "wavelist.ini";
    std::ofstream(list, std::ios::binary) << text;
  }

  // A file in the test's folder for a list to name: play-next steps over
  // items whose files are not there.
  std::string Item(const std::string& name) const {
    const std::filesystem::path path = std::filesystem::path(SettingsPath()).parent_path().parent_path() / "l" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << "RIFF";
    return path.string();
  }

  // Entries are numbered from 0 and the count stands apart from them: two items give
  // TotalListItems=2 followed by 0= and 1=.
  void WriteItems(const Strings& items) {
    std::string text = "[Templist]\r\nTotalListItems=" + std::to_string(items.size()) + "\r\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      text += std::to_string(i) + "=" + items[i] + "\r\n";
    }
    WriteList(text);
  }

  static Strings Loaded(const std::string& alias, const std::string& path, bool replacing) {
    Strings sent;
    // The alias is still bound to the old element while a deck holds a file, so stop and close
    // have to come before the open that reuses it.
    if (replacing) {
      sent = {"stop " + alias, "close " + alias};
    }
    sent.push_back("open \"" + path + "\" type waveaudio alias " + alias);
    sent.push_back("set " + alias + " time format milliseconds");
    sent.push_back("play " + alias + " notify");
    return sent;
  }

  // The deck's play ends: its notice arrives and what it posts runs.
  void EndOfItem(unsigned deviceId) {
    // The device id picks the deck: 11 is tape1 and 12 is tape2. Settle then runs the posted work,
    // without which the next item would not be loaded yet.
    SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, deviceId);
    Settle();
  }
};

TEST_F(DeckPlaylist, PlaysTheItemsInTurnAndRestsAfterTheLast) {
  const std::string one = Item("one.wav");
  const std::string two = Item("two 2.wav");
  WriteItems({one, two});
  ScriptFile("tape1", 2, 44100, 16, 1000);
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Loaded("tape1", one, false));
  EXPECT_EQ(Wave.tape1.playlistRunning, 1);
  EXPECT_EQ(Wave.tape1.state, Playing);
  // "one.wav" has 7 characters, so the name starts 7 before the end of the path.
  EXPECT_EQ(Wave.tape1.nameStart, static_cast<int>(one.size() - 7));

  EndOfItem(11);
  // The finished item is rewound first, and only then replaced by the next one.
  Strings second = {"seek tape1 to start"};
  for (const std::string& c : Loaded("tape1", two, true)) {
    second.push_back(c);
  }
  EXPECT_EQ(TakeCommands(), second);
  EXPECT_EQ(Wave.WavePlaylistIndex, 1);

  // The list is used up: the deck rests at the start of the last item.
  EndOfItem(11);
  EXPECT_EQ(TakeCommands(), Strings{"seek tape1 to start"});
  // The index returns to 0 while the deck still holds the second file, so index and path need not
  // agree once a run has ended.
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape1.path, two);
}

TEST_F(DeckPlaylist, AFileThatIsGoneIsSteppedOverToldOnceAndTheRunGoesOn) {
  const std::string a = Item("a.wav");
  const std::string b = Item("b.wav");
  // The missing file is item 1, so one end notice has to carry the index from 0 to 2.
  WriteItems({a, "/gone/take.wav", b});
  ScriptFile("tape1", 2, 44100, 16, 1000);
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Loaded("tape1", a, false));
  EndOfItem(11);
  EXPECT_EQ(Wave.tape1.path, b);
  EXPECT_EQ(Wave.WavePlaylistIndex, 2);
  EXPECT_EQ(Wave.tape1.state, Playing);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "1 of the 3 files of the current wave playlist cannot be found. It is skipped.");
  EndOfItem(11);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  // The count is still 1 at the end of the run: the skipped file is reported once, not again at
  // the next step.
  EXPECT_EQ(ui.messageBoxes().size(), 1u);
}

TEST_F(DeckPlaylist, AutoRepeatStartsTheListAgain) {
  WriteItems({Item("only.wav")});
  ScriptFile("tape2", 2, 44100, 16, 1000);
  // Play acts on the selected deck, so TAPE II has to be selected first.
  Command(kTape2Label);
  Wave.tape2.playsFromPlaylist = 1;
  Wave.tape2.autoRepeat = 1;
  Command(kWavePlay);
  Settle();
  // Drops the commands of the first start, so the play found below can only come from the repeat.
  TakeCommands();
  EndOfItem(12);
  EXPECT_EQ(TakeCommands().back(), "play tape2 notify");
  EXPECT_EQ(Wave.tape2.state, Playing);
  EXPECT_EQ(Wave.tape2.playlistRunning, 1);
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
}

TEST_F(DeckPlaylist, StopStartsTheListAfresh) {
  const std::string a = Item("a.wav");
  const std::string b = Item("b.wav");
  WriteItems({a, b});
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  EndOfItem(11);
  EXPECT_EQ(Wave.tape1.path, b);
  Command(kWaveStop);
  // Playing b had moved the index to 1. Stop resets it but leaves b on the deck, which is why the
  // next play expects the replacing form of the load.
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  TakeCommands();
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Loaded("tape1", a, true));
}

TEST_F(DeckPlaylist, NoListOrNoItemPlaysNothing) {
  // The third list promises two items, but entry 0 is absent and entry 1 names a file that is not
  // there. The last one shows that a negative count is taken as no items.
  const std::string lists[] = {
      "",                                                  // no list at all
      "[Templist]\r\nTotalListItems=0\r\n0=/l/a.wav\r\n",  // an empty one
      "[Templist]\r\nTotalListItems=2\r\n1=/l/b.wav\r\n",  // no item whose file is there
      "[Templist]\r\nTotalListItems=-1\r\n0=/l/a.wav\r\n",
  };
  for (const std::string& list : lists) {
    WriteList(list);
    Wave.tape1.playsFromPlaylist = 1;
    // Auto repeat is on deliberately: a list with nothing to play must still come to rest instead
    // of wrapping round to its start without end.
    Wave.tape1.autoRepeat = 1;
    Command(kWavePlay);
    Settle();
    EXPECT_TRUE(TakeCommands().empty()) << list;
    EXPECT_EQ(Wave.WavePlaylistIndex, 0) << list;
    EXPECT_FALSE(DeckHasFile(Wave.tape1));
  }
}

TEST_F(DeckPlaylist, AnItemTheDeviceRefusesEndsTheRun) {
  const std::string broken = Item("broken.wav");
  WriteItems({broken});
  // The file exists, so it is not stepped over as missing; the failure comes from the open itself.
  // The key has to match the command string exactly.
  mci.errors["open \"" + broken + "\" type waveaudio alias tape1"] = 0x110;
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  Settle();
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
  EXPECT_FALSE(DeckHasFile(Wave.tape1));
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  EXPECT_EQ(Wave.tape1.state, Stopped);
}

TEST_F(DeckPlaylist, OpeningAFileOnADeckEndsItsPlaylistPlay) {
  WriteItems({Item("a.wav"), Item("b.wav")});
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  // The test does not clear playsFromPlaylist itself. The single play and the lone rewind below
  // show that loading a file by hand has ended the playlist run, as the end notice brings no
  // b.wav.
  Load(Wave.tape1, "/m/own.wav");
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Strings{"play tape1 notify"});
  EndOfItem(11);
  EXPECT_EQ(TakeCommands(), Strings{"seek tape1 to start"});
  EXPECT_EQ(Wave.tape1.path, "/m/own.wav");
}

}  // namespace
