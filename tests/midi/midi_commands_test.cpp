// SPDX-License-Identifier: GPL-3.0-or-later
// The deck's commands as the window dispatches them: the command strings they
// send, in order, and the states they leave, with a scripted media control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "midi/midi_deck.h"
#include "platform/mci/mci_errors.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "tests/midi/midi_rack.h"
#include "tests/support/fake_media_control.h"

namespace {

using Commands = std::vector<std::string>;

// Base of the deck's tests. A test scripts replies, errors and device ids in the fake control,
// sends a command through the window, then compares the logged command strings and the global Midi
// state. The log keeps growing, so a test clears it before the part it wants to compare.
class MidiCommands : public MidiRack {
 protected:
  void SetUp() override {
    MidiRack::SetUp();
    StartRack();
    // Start-up looks for a disc; only what the deck sends counts here.
    mci.commands.clear();
    // The id the deck stores on opening and that end-of-play notices must carry.
    mci.deviceIds["mymidi"] = 7;
  }

  // Opens a file of the given length through the Open command and forgets what that sent.
  void Load(const std::string& path = "/music/Song.mid", const std::string& length = "100000") {
    // Set before the dialog opens the file, because the deck asks for the length as part of
    // opening.
    mci.replies["status mymidi length"] = length;
    OpenInDialog(path);
    // A failed ASSERT here returns from Load only; the calling test runs on.
    ASSERT_TRUE(MidiHasFile());
    mci.commands.clear();
  }

  // The reply is fixed: a seek the deck sends does not move it, so a test that needs a new
  // position has to set it again.
  void SetPosition(int ms) { mci.replies["status mymidi position"] = std::to_string(ms); }

  FakeMediaControl mci;
};

TEST_F(MidiCommands, OpenQuotesThePathAndReadsTheLength) {
  // 3723456 ms is 3600000 + 2 * 60000 + 3 * 1000 + 456, hence 1 h, 2 min, 3 s and 456 ms below.
  mci.replies["status mymidi length"] = "3723456";
  // Starts at 1 so that the 0 expected below shows that opening through the dialog cleared it.
  Midi.playsFromPlaylist = 1;
  OpenInDialog("/music/My \"Best\" Song.MID");
  // Quotes inside the path are doubled for the command string only; Midi.path keeps the name as it
  // is on disk.
  EXPECT_EQ(mci.commands, (Commands{"open \"/music/My \"\"Best\"\" Song.MID\" type sequencer alias mymidi",
                                    "set mymidi time format milliseconds", "status mymidi length"}));
  EXPECT_STREQ(Midi.path, "/music/My \"Best\" Song.MID");
  // nameStart is an offset into path, here 7, just past "/music/".
  EXPECT_STREQ(Midi.path + Midi.nameStart, "My \"Best\" Song.MID");
  EXPECT_EQ(Midi.deviceId, 7u);
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Midi.lengthMs, 3723456);
  EXPECT_EQ((std::vector<int>{Midi.lengthHours, Midi.lengthMinutes, Midi.lengthSeconds, Midi.lengthMillis}),
            (std::vector<int>{1, 2, 3, 456}));
  EXPECT_EQ(Midi.playsFromPlaylist, 0);
  EXPECT_TRUE(ui.messageBoxes().empty());
  ASSERT_EQ(ui.fileDialogs().size(), 1u);
  EXPECT_EQ(ui.fileDialogs()[0].filter[0].patterns, "*.mid;*.rmi");
}

TEST_F(MidiCommands, OpenOverALoadedFileClosesItFirstAndCancelKeepsIt) {
  Load("/music/a.mid");
  ui.CancelFileDialog();
  Command(kMidiOpen);
  // The loaded file may be stopped and closed only once a new one has been chosen, so a cancelled
  // dialog sends nothing.
  EXPECT_TRUE(mci.commands.empty());
  EXPECT_STREQ(Midi.path, "/music/a.mid");

  OpenInDialog("/music/b.rmi");
  // Must stop the test on a short log, since begin() + 3 below would run past the end.
  ASSERT_GE(mci.commands.size(), 3u);
  EXPECT_EQ(Commands(mci.commands.begin(), mci.commands.begin() + 3),
            (Commands{"stop mymidi", "close mymidi", "open \"/music/b.rmi\" type sequencer alias mymidi"}));
  EXPECT_STREQ(Midi.path, "/music/b.rmi");
}

// A file that does not open leaves the deck empty (and its alias closed), so
// no later command acts on a file the device does not hold.
TEST_F(MidiCommands, AFailedOpenIsReportedAndLeavesTheDeckEmpty) {
  // One way for opening to fail. If the open command itself fails there is no alias to close; if a
  // later command fails, the alias exists and a closing "close mymidi" must follow.
  struct Case {
    const char* failing;
    bool aliasOpened;
    Commands sent;
  };
  const Case cases[] = {
      {"open \"/music/bad.mid\" type sequencer alias mymidi",
       false,
       {"stop mymidi", "close mymidi", "open \"/music/bad.mid\" type sequencer alias mymidi"}},
      {"set mymidi time format milliseconds",
       true,
       {"stop mymidi", "close mymidi", "open \"/music/bad.mid\" type sequencer alias mymidi",
        "set mymidi time format milliseconds", "close mymidi"}},
  };
  for (const Case& c : cases) {
    Load("/music/good.mid");
    // Keyed by the exact command string, so the commands before it still succeed.
    mci.errors = {{c.failing, 296}};
    // Matches a device that never opened: the alias has no id to look up.
    if (!c.aliasOpened) mci.deviceIds.erase("mymidi");
    OpenInDialog("/music/bad.mid");
    EXPECT_EQ(mci.commands, c.sent) << c.failing;
    EXPECT_FALSE(MidiHasFile()) << c.failing;
    EXPECT_EQ(Midi.deviceId, 0u);
    ASSERT_FALSE(ui.messageBoxes().empty());
    EXPECT_EQ(ui.messageBoxes().back().caption, "MCI Error");
    EXPECT_EQ(ui.messageBoxes().back().text, "error 296");
    // Puts the fake back in order, so that the Play below cannot fail for a scripted reason and
    // the next round's Load succeeds.
    mci.errors.clear();
    mci.deviceIds["mymidi"] = 7;
    mci.commands.clear();
    Command(kMidiPlay);
    EXPECT_TRUE(mci.commands.empty()) << c.failing;
  }
}

// One button press: the state before, the exact commands expected and the state after.
struct TransportCase {
  const char* name;
  DeckState from;
  unsigned command;
  Commands sent;
  DeckState to;
};

// Uses WithParamInterface because MidiCommands already brings in the GoogleTest base class, which
// TestWithParam would add a second time.
class Transport : public MidiCommands, public ::testing::WithParamInterface<TransportCase> {};

TEST_P(Transport, SendsItsCommandsAndMovesTheState) {
  const TransportCase& c = GetParam();
  Load();
  // Set directly, not by a Play or Pause command, so the log holds only what the tested command
  // sends.
  Midi.state = c.from;
  Command(c.command);
  EXPECT_EQ(mci.commands, c.sent);
  EXPECT_EQ(Midi.state, c.to);
}

// Pause sends "pause" only from Playing; from Stopped or Paused it plays. Play from Paused sends
// no seek, while Stop also seeks to the start.
INSTANTIATE_TEST_SUITE_P(
    MidiDeck, Transport,
    ::testing::Values(TransportCase{"PlayStopped", Stopped, kMidiPlay, {"play mymidi notify"}, Playing},
                      TransportCase{"PlayPaused", Paused, kMidiPlay, {"play mymidi notify"}, Playing},
                      TransportCase{"PausePlaying", Playing, kMidiPause, {"pause mymidi"}, Paused},
                      TransportCase{"PauseActsAsPlayWhenStopped", Stopped, kMidiPause, {"play mymidi notify"}, Playing},
                      TransportCase{"PauseResumesWhenPaused", Paused, kMidiPause, {"play mymidi notify"}, Playing},
                      TransportCase{
                          "StopPlaying", Playing, kMidiStop, {"stop mymidi", "seek mymidi to start"}, Stopped},
                      TransportCase{"StopPaused", Paused, kMidiStop, {"stop mymidi", "seek mymidi to start"}, Stopped}),
    [](const ::testing::TestParamInfo<TransportCase>& info) { return std::string(info.param.name); });

TEST_F(MidiCommands, NothingActsOnADeckWithoutAFile) {
  for (unsigned command : {kMidiPlay, kMidiPause, kMidiStop, kMidiClose}) {
    Command(command);
  }
  HeldStep(kMidiRewind);
  HeldStep(kMidiForward);
  // Not even a position query may go out, so the steps have to check for a file before asking the
  // device.
  EXPECT_TRUE(mci.commands.empty());
  EXPECT_EQ(Midi.state, Stopped);
}

TEST_F(MidiCommands, AFailedPlayIsReportedAndChangesNothing) {
  Load();
  mci.errors["play mymidi notify"] = 300;
  Command(kMidiPlay);
  // The state may move to Playing only after the device has accepted the command.
  EXPECT_EQ(Midi.state, Stopped);
  ASSERT_EQ(ui.messageBoxes().size(), 1u);
  EXPECT_EQ(ui.messageBoxes()[0].text, "error 300");
}

TEST_F(MidiCommands, CloseStopsClosesAndKeepsTheDecksChoices) {
  Load();
  Midi.state = Playing;
  Midi.autoRepeat = 1;
  Midi.showInfo = 1;
  // Values other than zero, so that a close that wiped the whole deck would show. Of the fields
  // set here, only state and playsFromPlaylist are expected to fall back.
  Midi.playlistIndex = 2;
  Midi.playlistRunning = 1;
  Midi.playsFromPlaylist = 1;
  Command(kMidiClose);
  EXPECT_EQ(mci.commands, (Commands{"stop mymidi", "close mymidi"}));
  EXPECT_FALSE(MidiHasFile());
  EXPECT_EQ(Midi.deviceId, 0u);
  EXPECT_EQ(Midi.state, Stopped);
  EXPECT_EQ(Midi.playsFromPlaylist, 0);
  EXPECT_EQ((std::vector<int>{Midi.autoRepeat, Midi.showInfo, Midi.playlistIndex, Midi.playlistRunning}),
            (std::vector<int>{1, 1, 2, 1}));
  EXPECT_TRUE(ui.messageBoxes().empty());
}

// One step of a held button: where the device says it is, the commands expected and the state
// after.
struct SeekCase {
  const char* name;
  unsigned button;
  int position;
  DeckState from;
  Commands sent;
  DeckState to;
};

class SeekStep : public MidiCommands, public ::testing::WithParamInterface<SeekCase> {};

// One step is 1 % of the file, kept within the file; a playing deck plays on
// from the target, a paused one rests there stopped.
TEST_P(SeekStep, MovesOnePercentWithinTheFile) {
  const SeekCase& c = GetParam();
  Load("/music/Song.mid", "100000");
  Midi.state = c.from;
  SetPosition(c.position);
  HeldStep(c.button);
  EXPECT_EQ(mci.commands, c.sent);
  EXPECT_EQ(Midi.state, c.to);
}

// With a length of 100000 a step is 1000 ms: 5000 goes to 6000 or 4000, 99500 + 1000 is cut to
// 100000, and 400 - 1000 is raised to 0. A playing deck needs a fresh play command after the seek,
// and it comes last.
INSTANTIATE_TEST_SUITE_P(
    MidiDeck, SeekStep,
    ::testing::Values(SeekCase{"ForwardStopped",
                               kMidiForward,
                               5000,
                               Stopped,
                               {"status mymidi position", "seek mymidi to 6000", "status mymidi position"},
                               Stopped},
                      SeekCase{"ForwardStopsAtTheEnd",
                               kMidiForward,
                               99500,
                               Stopped,
                               {"status mymidi position", "seek mymidi to 100000", "status mymidi position"},
                               Stopped},
                      SeekCase{"RewindStopsAtTheStart",
                               kMidiRewind,
                               400,
                               Stopped,
                               {"status mymidi position", "seek mymidi to 0", "status mymidi position"},
                               Stopped},
                      SeekCase{"RewindPlayingPlaysOn",
                               kMidiRewind,
                               5000,
                               Playing,
                               {"status mymidi position", "seek mymidi to 4000", "status mymidi position",
                                "play mymidi notify"},
                               Playing},
                      SeekCase{"ForwardPausedEndsStopped",
                               kMidiForward,
                               5000,
                               Paused,
                               {"status mymidi position", "seek mymidi to 6000", "status mymidi position"},
                               Stopped}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

// The first step turns the information view on (its redraw asks the
// position once); later steps show the computed target without asking again.
TEST_F(MidiCommands, SeekStepsTurnTheInformationViewOn) {
  Load();
  SetPosition(5000);
  HeldStep(kMidiForward);
  EXPECT_EQ(Midi.showInfo, 1);
  mci.commands.clear();
  HeldStep(kMidiForward);
  // The target is again 6000, because each step starts from the position the device reports, still
  // 5000 here, and not from the last target.
  EXPECT_EQ(mci.commands, (Commands{"status mymidi position", "seek mymidi to 6000"}));
}

TEST_F(MidiCommands, TheEndOfAPlayRewindsAndRepeatsWhenAsked) {
  Load();
  for (int repeat : {0, 1}) {
    Midi.autoRepeat = repeat;
    Midi.state = Playing;
    mci.commands.clear();
    // The low word holds the device id, which must equal Midi.deviceId for the deck to act.
    SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, MakeLParam(7, 0));
    Settle();
    Commands expected{"seek mymidi to start"};
    if (repeat == 1) {
      // The repeated play asks for a notice again, which lets the next end of play repeat as well.
      expected.push_back("play mymidi notify");
    }
    EXPECT_EQ(mci.commands, expected) << repeat;
    EXPECT_EQ(Midi.state, repeat == 1 ? Playing : Stopped);
  }
}

TEST_F(MidiCommands, NoticesOfOtherPlaysOrOtherDevicesChangeNothing) {
  Load();
  Midi.state = Playing;
  // With repeat on, a notice wrongly taken for the end would show up as a seek and a play.
  Midi.autoRepeat = 1;
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_ABORTED, MakeLParam(7, 0));
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUPERSEDED, MakeLParam(7, 0));
  // The right kind of notice but from device 8, while the two above have the right device and the
  // wrong kind.
  SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, MakeLParam(8, 0));
  Settle();
  EXPECT_TRUE(mci.commands.empty());
  EXPECT_EQ(Midi.state, Playing);
}

TEST_F(MidiCommands, AutoRepeatFlipsAndTheMenuShowsIt) {
  Load();
  Command(kMidiAutoRepeat);
  EXPECT_EQ(Midi.autoRepeat, 1);
  // Scripts the choice for the next menu only. That menu is built while repeat is on and so shows
  // the check mark; the choice then turns repeat off, and the second menu shows it unchecked.
  ui.ChooseMenuCommand(kMidiAutoRepeat);
  Command(kMidiMenu);
  EXPECT_EQ(Midi.autoRepeat, 0);
  Command(kMidiMenu);
  ASSERT_EQ(ui.popupMenus().size(), 2u);

  // Finds an item by id in a recorded menu. A missing item fails the test but still returns 0, so
  // the remaining checks run.
  const auto state = [&](std::size_t menu, unsigned id) {
    for (const RecordedMenuItem& item : ui.popupMenus()[menu].items) {
      if (item.id == id) return item.state;
    }
    ADD_FAILURE() << "no item " << id;
    return 0u;
  };
  EXPECT_EQ(state(0, kMidiAutoRepeat) & MF_CHECKED, MF_CHECKED);
  EXPECT_EQ(state(1, kMidiAutoRepeat) & MF_CHECKED, 0u);
  EXPECT_EQ(state(1, kMidiInfo) & MF_CHECKED, 0u);

  std::vector<std::string> texts;
  for (const RecordedMenuItem& item : ui.popupMenus()[1].items) texts.push_back(item.text);
  EXPECT_EQ(texts,
            (std::vector<std::string>{"&Open...", "&Close", "&Auto repeat", "Show &Information", "&Playlist..."}));

  // Anchored at the note symbol's bottom-left corner, in screen coordinates.
  Point anchor{317, Rack.top[RackPanel::Midi] + 40};
  ClientToScreen(Rack.mainWindow, &anchor);
  EXPECT_EQ(ui.popupMenus()[1].x, anchor.x);
  EXPECT_EQ(ui.popupMenus()[1].y, anchor.y);
  EXPECT_EQ(ui.popupMenus()[1].owner, Rack.mainWindow);
}

// No file is loaded here: the view toggles on an empty deck too, from the menu as well as by the
// display command.
TEST_F(MidiCommands, TheMenusInformationItemTogglesTheView) {
  ui.ChooseMenuCommand(kMidiInfo);
  Command(kMidiMenu);
  EXPECT_EQ(Midi.showInfo, 1);
  Command(kMidiDisplay);
  EXPECT_EQ(Midi.showInfo, 0);
}

TEST_F(MidiCommands, ADroppedMidiFileOpensAndAnyOtherIsRefused) {
  mci.replies["status mymidi length"] = "1000";
  for (const char* name : {"/music/a.MID", "/music/b.rmi", "/music/c.Mid"}) {
    mci.commands.clear();
    OpenDroppedMidiFile(name);
    ASSERT_GE(mci.commands.size(), 2u) << name;
    // Counted from the end because opening finishes with open, set and status. The later files
    // have a stop and a close in front, the first has not.
    EXPECT_EQ(mci.commands[mci.commands.size() - 3], std::string("open \"") + name + "\" type sequencer alias mymidi");
    EXPECT_STREQ(Midi.path, name);
  }
  mci.commands.clear();
  // The ending must be a real extension: "mid" without a dot and ".mid.txt" are refused, and so is
  // an empty name.
  for (const char* name : {"/music/a.wav", "/music/mid", "/music/a.mid.txt", ""}) OpenDroppedMidiFile(name);
  EXPECT_TRUE(mci.commands.empty());
  // A refusal comes before anything is closed, so the file loaded last stays in the deck.
  EXPECT_STREQ(Midi.path, "/music/c.Mid");
  // One box for each refused name, and none from the three files that opened.
  ASSERT_EQ(ui.messageBoxes().size(), 4u);
  EXPECT_EQ(ui.messageBoxes()[0].caption, "MCI Error");
  EXPECT_EQ(ui.messageBoxes()[0].text, "error " + std::to_string(MCIERR_NOT_MIDI_FILE));
}

}  // namespace
