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
#include "wave/wave_playlist_source.h"

namespace {

using Strings = std::vector<std::string>;

class DeckPlaylist : public ScriptedDecks {
 protected:
  void WriteList(const std::string& text) {
    const std::filesystem::path list = std::filesystem::path(SettingsPath()).parent_path() / "wavelist.ini";
    std::ofstream(list, std::ios::binary) << text;
  }

  void WriteItems(const Strings& items) {
    std::string text = "[Templist]\r\nTotalListItems=" + std::to_string(items.size()) + "\r\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
      text += std::to_string(i) + "=" + items[i] + "\r\n";
    }
    WriteList(text);
  }

  static Strings Loaded(const std::string& alias, const std::string& path, bool replacing) {
    Strings sent;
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
    SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, deviceId);
    Settle();
  }
};

TEST_F(DeckPlaylist, ReadsTheListTheEditorStored) {
  WriteItems({"C:\\WAVES\\OLD.WAV", "/m/new take.wav"});
  EXPECT_EQ(ReadWavePlaylistTotal(), 2);
  std::string item;
  ASSERT_TRUE(ReadWavePlaylistItem(0, item));
  EXPECT_EQ(item, "C:\\WAVES\\OLD.WAV");
  ASSERT_TRUE(ReadWavePlaylistItem(1, item));
  EXPECT_EQ(item, "/m/new take.wav");
  EXPECT_FALSE(ReadWavePlaylistItem(2, item));
  WriteList("[Templist]\nTotalListItems=-1\n");
  EXPECT_EQ(ReadWavePlaylistTotal(), 0);
}

TEST_F(DeckPlaylist, PlaysTheItemsInTurnAndRestsAfterTheLast) {
  WriteItems({"/l/one.wav", "/l/two 2.wav"});
  ScriptFile("tape1", 2, 44100, 16, 1000);
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Loaded("tape1", "/l/one.wav", false));
  EXPECT_EQ(Wave.tape1.playlistRunning, 1);
  EXPECT_EQ(Wave.tape1.state, Playing);
  EXPECT_EQ(Wave.tape1.nameStart, 3);

  EndOfItem(11);
  Strings second = {"seek tape1 to start"};
  for (const std::string& c : Loaded("tape1", "/l/two 2.wav", true)) {
    second.push_back(c);
  }
  EXPECT_EQ(TakeCommands(), second);
  EXPECT_EQ(Wave.WavePlaylistIndex, 1);

  // The list is used up: the deck rests at the start of the last item.
  EndOfItem(11);
  EXPECT_EQ(TakeCommands(), Strings{"seek tape1 to start"});
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape1.path, "/l/two 2.wav");
}

TEST_F(DeckPlaylist, AutoRepeatStartsTheListAgain) {
  WriteItems({"/l/only.wav"});
  ScriptFile("tape2", 2, 44100, 16, 1000);
  Command(kTape2Label);
  Wave.tape2.playsFromPlaylist = 1;
  Wave.tape2.autoRepeat = 1;
  Command(kWavePlay);
  Settle();
  TakeCommands();
  EndOfItem(12);
  EXPECT_EQ(TakeCommands().back(), "play tape2 notify");
  EXPECT_EQ(Wave.tape2.state, Playing);
  EXPECT_EQ(Wave.tape2.playlistRunning, 1);
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
}

TEST_F(DeckPlaylist, StopStartsTheListAfresh) {
  WriteItems({"/l/a.wav", "/l/b.wav"});
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  EndOfItem(11);
  EXPECT_EQ(Wave.tape1.path, "/l/b.wav");
  Command(kWaveStop);
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  TakeCommands();
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Loaded("tape1", "/l/a.wav", true));
}

TEST_F(DeckPlaylist, NoListOrNoItemPlaysNothing) {
  const std::string lists[] = {
      "",                                               // no list at all
      "[Templist]\r\nTotalListItems=0\r\n0=/l/a.wav\r\n",  // an empty one
      "[Templist]\r\nTotalListItems=2\r\n1=/l/b.wav\r\n",  // item 0 missing
      "[Templist]\r\nTotalListItems=-1\r\n0=/l/a.wav\r\n",
  };
  for (const std::string& list : lists) {
    WriteList(list);
    Wave.tape1.playsFromPlaylist = 1;
    Wave.tape1.autoRepeat = 1;
    Command(kWavePlay);
    Settle();
    EXPECT_TRUE(TakeCommands().empty()) << list;
    EXPECT_EQ(Wave.WavePlaylistIndex, 0) << list;
    EXPECT_FALSE(DeckHasFile(Wave.tape1));
  }
}

TEST_F(DeckPlaylist, AnItemTheDeviceRefusesEndsTheRun) {
  WriteItems({"/l/broken.wav"});
  mci.errors["open \"/l/broken.wav\" type waveaudio alias tape1"] = 0x110;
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
  WriteItems({"/l/a.wav", "/l/b.wav"});
  Wave.tape1.playsFromPlaylist = 1;
  Command(kWavePlay);
  Load(Wave.tape1, "/m/own.wav");
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Strings{"play tape1 notify"});
  EndOfItem(11);
  EXPECT_EQ(TakeCommands(), Strings{"seek tape1 to start"});
  EXPECT_EQ(Wave.tape1.path, "/m/own.wav");
}

}  // namespace
