// Playing the current MIDI list: item after item as each play ends, the end
// of the list, auto repeat over the list, stop, and missing entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "midi/midi_playlist.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/midi/midi_rack.h"
#include "tests/shell/fake_media_control.h"

namespace {

using Commands = std::vector<std::string>;

class MidiPlaylist : public MidiRack {
 protected:
  void SetUp() override {
    MidiRack::SetUp();
    StartRack();
    // Start-up looks for a disc; only what the deck sends counts here.
    mci.commands.clear();
    mci.deviceIds["mymidi"] = 7;
    mci.replies["status mymidi length"] = "60000";
    // Written as the editor on the other platform left it: CRLF, backslashes.
    WriteText("jov300/midilist.ini",
              "[Templist]\r\nTotalListItems=3\r\n0=C:\\MIDI\\ONE.MID\r\n1=/music/two.mid\r\n2=/music/three.rmi\r\n");
    Midi.playsFromPlaylist = 1;
  }

  // The files the deck opened, in order.
  std::vector<std::string> Opened() const {
    std::vector<std::string> paths;
    const std::string head = "open \"";
    for (const std::string& c : mci.commands) {
      if (c.rfind(head, 0) == 0) paths.push_back(c.substr(head.size(), c.find('"', head.size()) - head.size()));
    }
    return paths;
  }

  static void EndOfPlay() {
    SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, MakeLParam(7, 0));
    Settle();
  }

  FakeMediaControl mci;
};

TEST_F(MidiPlaylist, ReadsTheCurrentListWholeAndTellsMissingEntries) {
  EXPECT_EQ(ReadMidiPlaylistTotal(), 3);
  std::string item;
  ASSERT_TRUE(ReadMidiPlaylistItem(0, item));
  EXPECT_EQ(item, "C:\\MIDI\\ONE.MID");
  EXPECT_FALSE(ReadMidiPlaylistItem(3, item));

  const std::string longPath = "/" + std::string(3000, 'x') + ".mid";
  WriteText("jov300/midilist.ini", "[Templist]\nTotalListItems=1\n0=" + longPath + "\n");
  ASSERT_TRUE(ReadMidiPlaylistItem(0, item));
  EXPECT_EQ(item, longPath);

  WriteText("jov300/midilist.ini", "[Templist]\nTotalListItems=-4\n");
  EXPECT_EQ(ReadMidiPlaylistTotal(), 0);
}

TEST_F(MidiPlaylist, PlaysEachItemInTurnAndEndsAfterTheLast) {
  Command(kMidiPlay);
  EXPECT_EQ(Midi.playlistRunning, 1);
  EXPECT_STREQ(Midi.path + Midi.nameStart, "ONE.MID");
  EndOfPlay();
  EndOfPlay();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"C:\\MIDI\\ONE.MID", "/music/two.mid", "/music/three.rmi"}));
  EXPECT_EQ(Midi.state, Playing);
  EndOfPlay();
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Midi.playlistRunning, 0);
  EXPECT_EQ(Midi.playlistIndex, 0);
  EXPECT_EQ(Opened().size(), 3u);
  // Each item was played after it was opened; no item repeats on its own.
  EXPECT_EQ(std::count(mci.commands.begin(), mci.commands.end(), "play mymidi notify"), 3);
}

TEST_F(MidiPlaylist, AutoRepeatStartsTheListAgain) {
  Midi.autoRepeat = 1;
  Command(kMidiPlay);
  EndOfPlay();
  EndOfPlay();
  EndOfPlay();
  EXPECT_EQ(Opened(), (std::vector<std::string>{"C:\\MIDI\\ONE.MID", "/music/two.mid", "/music/three.rmi",
                                                "C:\\MIDI\\ONE.MID"}));
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Midi.playlistRunning, 1);
}

TEST_F(MidiPlaylist, PlayWhilePlayingRestartsTheItemAndStopGoesBackToTheFirst) {
  Command(kMidiPlay);
  EndOfPlay();
  Command(kMidiPlay);
  EXPECT_EQ(Opened().back(), "/music/two.mid");
  EXPECT_EQ(Opened().size(), 3u);
  Command(kMidiPause);
  Command(kMidiPlay);  // a paused deck resumes, it loads nothing
  EXPECT_EQ(Opened().size(), 3u);
  Command(kMidiStop);
  EXPECT_EQ(Midi.playlistIndex, 0);
  EXPECT_EQ(Midi.playlistRunning, 0);
  Command(kMidiPlay);
  EXPECT_EQ(Opened().back(), "C:\\MIDI\\ONE.MID");
}

TEST_F(MidiPlaylist, NothingPlaysWithoutAListOrForAMissingEntry) {
  WriteText("jov300/midilist.ini", "[Templist]\nTotalListItems=2\n0=/music/one.mid\n");
  Midi.playlistIndex = 1;
  Command(kMidiPlay);
  EXPECT_TRUE(mci.commands.empty());
  EXPECT_EQ(Midi.playlistIndex, 1);

  WriteText("jov300/midilist.ini", "");
  Command(kMidiPlay);
  EXPECT_TRUE(mci.commands.empty());
  EXPECT_TRUE(ui.messageBoxes().empty());
}

// Open and Close end playlist playback: play then plays the deck's own file.
TEST_F(MidiPlaylist, OpenEndsPlaylistPlayback) {
  OpenInDialog("/music/mine.mid");
  mci.commands.clear();
  Command(kMidiPlay);
  EXPECT_EQ(mci.commands, (Commands{"play mymidi notify"}));
  EXPECT_STREQ(Midi.path, "/music/mine.mid");
}

}  // namespace
