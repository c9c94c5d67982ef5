// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in the whole rack, on the real decks: what OK and Play send to
// the media devices through the decks' own loading and play commands.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "platform/window/dialog.h"
#include "platform/window/drop_files.h"
#include "platform/window/file_dialog.h"
#include "playlist/editor_controls.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/support/rack_fixture.h"
#include "wave/wave_deck.h"

namespace {

using Commands = std::vector<std::string>;

// Runs the editor inside a started rack and compares the command strings that reach the media
// device layer. SetUp creates a folder with one MIDI and one wave file, makes it the current one
// and starts the rack; Editor then opens the dialog through the main window's menu command, and
// Sent hands over what was sent since it was last asked. The tests compare these commands in
// order, together with the state the decks are left in.
class EditorOnTheRack : public RackFixture {
 protected:
  void SetUp() override {
    RackFixture::SetUp();
    char pattern[] = "/tmp/jov300-playlist-rack-XXXXXX";
    // mkdtemp writes the final name over the X characters, so the pattern has to be a writable
    // array.
    media_ = ::mkdtemp(pattern);
    for (const char* name : {"tune.mid", "tone.wav"}) {
      // Four bytes of text are enough: the tests look at the commands sent, not at sound.
      std::ofstream(media_ / name, std::ios::binary) << "data";
    }
    char folder[4096];
    previous_ = ::getcwd(folder, sizeof folder) != nullptr ? folder : "/";
    ASSERT_EQ(::chdir(media_.c_str()), 0);
    // Device ids for two of the aliases that the open commands below use.
    mci.deviceIds["mymidi"] = 7;
    mci.deviceIds["tape2"] = 12;
    StartRackAndSettle();
    // Drops what starting the rack sent, so the first Sent() holds the test's own commands.
    mci.commands.clear();
  }
  void TearDown() override {
    // The process leaves the media folder before it is deleted, and the rack is taken down while
    // its files still exist.
    EXPECT_EQ(::chdir(previous_.c_str()), 0) << "the folder the test started in is gone";
    RackFixture::TearDown();
    std::filesystem::remove_all(media_);
  }
  // The commands sent since the last call, status queries left out.
  Commands Sent() {
    Commands sent;
    for (const std::string& c : mci.commands) {
      // rfind with position 0 matches at the start alone, so this is a prefix test.
      if (c.rfind("status ", 0) != 0) sent.push_back(c);
    }
    mci.commands.clear();
    return sent;
  }
  void Editor(unsigned target, std::function<void(WindowHandle)> script) {
    // SendMessage runs the command before it returns, so the script has to be queued first.
    ui.AnswerNextDialog([script](WindowHandle dialog) {
      PumpMessages();
      script(dialog);
    });
    SendMessage(Rack.mainWindow, WM_COMMAND, target, 0);
    Settle();
  }
  std::string Media(const char* name) const { return (media_ / name).string(); }

  std::filesystem::path media_;
  std::string previous_;
};

void ClickAndRun(WindowHandle dialog, unsigned control) {
  ClickDlgButton(dialog, control);
  PumpMessages();
}

TEST_F(EditorOnTheRack, OkLoadsTheFirstFileOnTheMidiDeckAndPlayPlaysTheList) {
  Editor(kMidiPlaylist, [](WindowHandle dialog) {
    // No row is clicked: Add takes tune.mid without one.
    ClickAndRun(dialog, kAddButton);
    ClickAndRun(dialog, kEditorOk);
  });
  const std::string tune = Media("tune.mid");
  EXPECT_EQ(Sent(),
            (Commands{"open \"" + tune + "\" type sequencer alias mymidi", "set mymidi time format milliseconds"}));
  EXPECT_STREQ(Midi.path, tune.c_str());
  EXPECT_EQ(Midi.playsFromPlaylist, 1);
  // OK opens the file and sets the time format but sends no play. playlistRunning is checked for 1
  // only after the Play command.
  EXPECT_EQ(Midi.state, Stopped);
  SendMessage(Rack.mainWindow, WM_COMMAND, kMidiPlay, 0);
  Settle();
  const Commands played = Sent();
  EXPECT_EQ(played.back(), "play mymidi notify");
  EXPECT_EQ(Midi.playlistRunning, 1);
}

TEST_F(EditorOnTheRack, PlayTriesTheFileOnTapeTwoAndPressedAgainStopsAndClosesIt) {
  Editor(kTape2Playlist, [](WindowHandle dialog) {
    ClickAndRun(dialog, kPlayButton);
    // Checked inside the script, because the second press stops and closes the deck again.
    EXPECT_EQ(Wave.tape2.state, Playing);
    ClickAndRun(dialog, kPlayButton);
    ClickAndRun(dialog, kEditorCancel);
  });
  const std::string tone = Media("tone.wav");
  // The list is compared whole, so it also shows that Cancel sends nothing after "close tape2".
  EXPECT_EQ(Sent(), (Commands{"open \"" + tone + "\" type waveaudio alias tape2", "set tape2 time format milliseconds",
                              "play tape2 notify", "stop tape2", "close tape2"}));
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
  EXPECT_EQ(Wave.SelectedWaveDeck, 2);
}

TEST_F(EditorOnTheRack, AListDroppedOnADeckBecomesItsCurrentList) {
  const std::string list = Media("set.m3u");
  // The entries carry no folder, yet the open commands below hold full paths. One entry suits each
  // kind of deck, so each drop loads one file and reports the other as left out.
  std::ofstream(list, std::ios::binary) << "tone.wav\ntune.mid\n";
  auto drop = [](const std::string& file, int x, int y) {
    // The drop point chooses the deck: x 300 on the wave panel is TAPE II, and the second drop
    // lands on the MIDI panel.
    SendMessage(Rack.mainWindow, WM_DROPFILES, reinterpret_cast<WParam>(CreateDrop({file}, Point{x, y})), 0);
    Settle();
  };
  drop(list, 300, Rack.top[RackPanel::Wave] + 60);  // on TAPE II's door
  EXPECT_EQ(Sent(), (Commands{"open \"" + Media("tone.wav") + "\" type waveaudio alias tape2",
                              "set tape2 time format milliseconds"}));
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 1);
  // Only the deck under the drop point gets the playlist switch.
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 0);
  drop(list, 100, Rack.top[RackPanel::Midi] + 20);
  EXPECT_EQ(Sent(), (Commands{"open \"" + Media("tune.mid") + "\" type sequencer alias mymidi",
                              "set mymidi time format milliseconds"}));
  EXPECT_EQ(Midi.playsFromPlaylist, 1);
  // Stops the test here if a box is missing, as the next lines index both.
  ASSERT_EQ(ui.messageBoxes().size(), 2u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "1 entry of set.m3u is not a wave file on this computer and was left out.");
  EXPECT_EQ(ui.messageBoxes()[1].text, "1 entry of set.m3u is not a MIDI file on this computer and was left out.");
}

}  // namespace
