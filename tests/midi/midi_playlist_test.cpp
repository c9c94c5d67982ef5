// SPDX-License-Identifier: GPL-3.0-or-later
// Playing the current MIDI list: item after item as each play ends, the end
// of the list, auto repeat over the list, stop, and missing entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/midi/midi_rack.h"
#include "tests/support/fake_media_control.h"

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
    // Files that are there (play-next steps over those that are not), in a
    // list with CRLF line ends as the editor on the other platform left it.
    one = Path("ONE.MID");
    two = Path("two.mid");
    three = Path("three.rmi");
    for (const char* name : {"ONE.MID", "two.mid", "three.rmi"}) {
      WriteText(name, "MThd");
    }
    WriteText("jov300/midilist.ini",
              "[Templist]\r\nTotalListItems=3\r\n0=" + one + "\r\n1=" + two + "\r\n2=" + three + "\r\n");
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
  std::string one, two, three;
};

TEST_F(MidiPlaylist, PlaysEachItemInTurnAndEndsAfterTheLast) {
  Command(kMidiPlay);
  EXPECT_EQ(Midi.playlistRunning, 1);
  EXPECT_STREQ(Midi.path + Midi.nameStart, "ONE.MID");
  EndOfPlay();
  EndOfPlay();
  EXPECT_EQ(Opened(), (std::vector<std::string>{one, two, three}));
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
  EXPECT_EQ(Opened(), (std::vector<std::string>{one, two, three, one}));
  EXPECT_EQ(Midi.state, Playing);
  EXPECT_EQ(Midi.playlistRunning, 1);
}

TEST_F(MidiPlaylist, PlayWhilePlayingRestartsTheItemAndStopGoesBackToTheFirst) {
  Command(kMidiPlay);
  EndOfPlay();
  Command(kMidiPlay);
  EXPECT_EQ(Opened().back(), two);
  EXPECT_EQ(Opened().size(), 3u);
  Command(kMidiPause);
  Command(kMidiPlay);  // a paused deck resumes, it loads nothing
  EXPECT_EQ(Opened().size(), 3u);
  Command(kMidiStop);
  EXPECT_EQ(Midi.playlistIndex, 0);
  EXPECT_EQ(Midi.playlistRunning, 0);
  Command(kMidiPlay);
  EXPECT_EQ(Opened().back(), one);
}

TEST_F(MidiPlaylist, NothingPlaysWithoutAListOrPastItsLastItemThatIsThere) {
  WriteText("jov300/midilist.ini", "[Templist]\nTotalListItems=2\n0=" + one + "\n");
  Midi.playlistIndex = 1;
  Command(kMidiPlay);
  EXPECT_TRUE(mci.commands.empty());
  // Past the last item that is there the list is used up.
  EXPECT_EQ(Midi.playlistIndex, 0);
  EXPECT_EQ(Midi.playlistRunning, 0);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "1 of the 2 files of the current MIDI playlist cannot be found. It is skipped.");

  WriteText("jov300/midilist.ini", "");
  Command(kMidiPlay);
  EXPECT_TRUE(mci.commands.empty());
  EXPECT_EQ(ui.messageBoxes().size(), 1u);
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
