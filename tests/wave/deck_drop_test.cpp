// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the rack: each lands on the deck whose door it is dropped
// on, a MIDI file on the MIDI panel; other panels and places let it fall.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/window/drop_files.h"
#include "rack/command_ids.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/wave_commands.h"

namespace {

using Strings = std::vector<std::string>;
using Drops = ScriptedDecks;

void Drop(const Strings& files, int x, int y) {
  SendMessage(Rack.mainWindow, WM_DROPFILES, reinterpret_cast<WParam>(CreateDrop(files, Point{x, y})), 0);
}

TEST(DropRecord, GivesTheFilesWholeAndThePoint) {
  const std::string longPath = "/" + std::string(5000, 'x') + ".wav";
  DropHandle drop = CreateDrop({"/a/one.wav", longPath}, Point{12, 34});
  EXPECT_EQ(DragQueryFile(drop, kDropFileCount, nullptr, 0), 2u);
  char small[8];
  EXPECT_EQ(DragQueryFile(drop, 0, small, sizeof small), 10u);  // cut, and the caller can tell
  EXPECT_STREQ(small, "/a/one.");
  EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), longPath.size());
  EXPECT_EQ(DroppedFiles(drop), (Strings{"/a/one.wav", longPath}));
  Point point;
  ASSERT_TRUE(DragQueryPoint(drop, &point));
  EXPECT_EQ(point.x, 12);
  EXPECT_EQ(point.y, 34);
  DragFinish(drop);
  EXPECT_EQ(DragQueryFile(drop, kDropFileCount, nullptr, 0), 0u);
  EXPECT_FALSE(DragQueryPoint(drop, &point));
}

TEST_F(Drops, AFileOpensOnTheDeckItLandsOn) {
  struct Case {
    int x;
    int y;             // from WaveTop
    const char* deck;  // nullptr: no deck takes it
  };
  const Case cases[] = {
      {150, 80, "tape1"},  // TAPE I's window
      {85, 140, "tape1"},  // the corner of its door
      {300, 30, "tape2"},  // TAPE II's door by its OPEN mark
      {445, 120, "tape2"},
      {500, 130, "tape2"},  // the transport keys: the selected deck, tape2 after the last open there
      {40, 100, "tape2"},
  };
  for (const Case& c : cases) {
    const std::string file = std::string("/drop/") + c.deck + " at " + std::to_string(c.x) + ".wav";
    Drop({file}, c.x, Rack.top[RackPanel::Wave] + c.y);
    const Strings sent = TakeCommands();
    const std::string open = "open \"" + file + "\" type waveaudio alias " + c.deck;
    EXPECT_NE(std::find(sent.begin(), sent.end(), open), sent.end()) << c.x << "," << c.y;
    EXPECT_EQ(std::string(SelectedDeck().alias), c.deck);
  }
}

TEST_F(Drops, TheMidiPanelTakesAMidiFileAndTellsAnyOtherItCannotRead) {
  Drop({"/drop/tune.mid"}, 150, Rack.top[RackPanel::Midi] + 20);
  const Strings sent = TakeCommands();
  EXPECT_NE(std::find(sent.begin(), sent.end(), "open \"/drop/tune.mid\" type sequencer alias mymidi"), sent.end());
  Drop({"/drop/take.wav"}, 150, Rack.top[RackPanel::Midi] + 20);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
  EXPECT_FALSE(DeckHasFile(Wave.tape1));
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
}

TEST_F(Drops, ElsewhereNothingOpens) {
  Drop({"/drop/mixer.wav"}, 300, 50);                                // mixer panel
  Drop({"/drop/cd.wav"}, 300, Rack.top[RackPanel::Cd] + 40);         // CD panel
  Drop({"/drop/footer.wav"}, 300, Rack.top[RackPanel::Footer] + 2);  // footer
  Drop({}, 150, Rack.top[RackPanel::Wave] + 80);                     // nothing dropped
  EXPECT_TRUE(TakeCommands().empty());
  // With the wave panel off, its place belongs to the next panel down.
  Command(kWavePanelSwitch);
  Settle();
  ASSERT_EQ(Rack.shown[RackPanel::Wave], 0);
  TakeCommands();
  Drop({"/drop/hidden.wav"}, 150, Rack.top[RackPanel::Wave] + 80);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_FALSE(DeckHasFile(Wave.tape1));
}

// A folder or a file with no sound dropped on a loaded deck is told, and the
// deck keeps its file (an unsaved one is not even asked about), its place and
// its device, on either deck.
using LoadedDeckDrops = LiveDecks;

TEST_F(LoadedDeckDrops, ARefusedDropLeavesTheDeckAsItWas) {
  const std::string folder = dir.File("a folder.wav");
  std::filesystem::create_directory(folder);
  const std::string text = dir.File("notes.wav");
  std::ofstream(text) << "no sound in here";
  struct Case {
    WaveDeck& deck;
    int x, y;  // a point of its door, y from WaveTop
  };
  const Case cases[] = {{Wave.tape1, 150, 80}, {Wave.tape2, 445, 120}};
  for (const Case& c : cases) {
    const std::string tone = MakeTone(std::string(c.deck.alias) + ".wav", 440, 1.0);
    OpenWaveDeckFile(c.deck, tone);
    ASSERT_EQ(c.deck.path, tone);
    ASSERT_EQ(mciSendString((std::string("seek ") + c.deck.alias + " to 500").c_str(), nullptr, 0, nullptr), 0u);
    c.deck.modified = 1;
    for (const std::string& dropped : {folder, text}) {
      const std::size_t told = ui.messageBoxes().size();
      Drop({dropped}, c.x, Rack.top[RackPanel::Wave] + c.y);
      SettleQueue();
      ASSERT_EQ(ui.messageBoxes().size(), told + 1) << dropped;
      EXPECT_EQ(ui.messageBoxes().back().caption, "MCI Error") << dropped;
      EXPECT_EQ(c.deck.path, tone) << dropped;
      EXPECT_EQ(c.deck.modified, 1) << dropped;
      EXPECT_EQ(Status(c.deck.alias, "position"), "500") << dropped;
    }
    c.deck.modified = 0;
  }
}

}  // namespace
