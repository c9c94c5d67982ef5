// SPDX-License-Identifier: GPL-3.0-or-later
// The decks' state changes as the commands make them, checked by the command
// strings they send: Open and Close, play/pause with one deck stopping the
// other, stop, the held seek steps, the end of a play, the full-duplex rule,
// the menus and the deck selection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mixer/mixer_device.h"
#include "mixer/mixer_state.h"
#include "platform/window/message_box.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/shell_state.h"
#include "shell/skin_buttons.h"
#include "shell/timer_tick.h"
#include "tests/wave/deck_fixtures.h"
#include "wave/full_duplex.h"
#include "wave/wave_commands.h"

namespace {

using Strings = std::vector<std::string>;

// --- Open -----------------------------------------------------------------------------

using DeckOpen = ScriptedDecks;

// The cases share one fixture and run in order. The third opens tape1 again, which still holds the
// first case's file, so its open is expected to follow a stop and a close of that old file.
TEST_F(DeckOpen, TheMenuOpensTheChosenFileQuotedOnItsDeck) {
  struct Case {
    unsigned command;
    const char* path;
    const char* open;
    // Index in the path where the file name begins: "/music/" is 7 characters long, so "Take
    // One.wav" starts at 7; "/m/" gives 3.
    std::size_t nameStart;
  };
  // A quote inside the path is doubled within the quoted argument, so the file name cannot end the
  // argument early. The same quoting keeps the word notify in the second name from standing as a
  // flag of the open command, and lets spaces, a leading dash and non-ASCII letters through
  // unchanged.
  const Case cases[] = {
      {kTape1Open, "/music/Take One.wav", "open \"/music/Take One.wav\" type waveaudio alias tape1", 7},
      {kTape2Open, "/m/a \"quoted\" notify.wav", "open \"/m/a \"\"quoted\"\" notify.wav\" type waveaudio alias tape2",
       3},
      {kTape1Open, "/m/-dash Ünïcode.WAV", "open \"/m/-dash Ünïcode.WAV\" type waveaudio alias tape1", 3},
  };
  for (const Case& c : cases) {
    WaveDeck& deck = c.command == kTape1Open ? Wave.tape1 : Wave.tape2;
    ScriptFile(deck.alias, 2, 44100, 16, 187250);
    // Read before the command runs, because the open itself gives the deck a file and would make
    // the answer true in each round.
    const bool hadFile = DeckHasFile(deck);
    ui.ChooseFile(c.path);
    Command(c.command);
    const std::string alias = deck.alias;
    const Strings expected =
        !hadFile ? Strings{c.open, "set " + alias + " time format milliseconds"}
                 : Strings{"stop " + alias, "close " + alias, c.open, "set " + alias + " time format milliseconds"};
    EXPECT_EQ(TakeCommands(), expected) << c.path;
    EXPECT_EQ(deck.path, c.path);
    EXPECT_EQ(deck.nameStart, static_cast<int>(c.nameStart));
    EXPECT_EQ(deck.deviceId, deck.deckNumber == 1 ? 11u : 12u);
    EXPECT_EQ(deck.state, Stopped);
    EXPECT_EQ(Wave.SelectedWaveDeck, deck.deckNumber);
    EXPECT_EQ(deck.channels, 2);
    EXPECT_EQ(deck.samplesPerSecond, 44100);
    // Derived from the scripted format: 44100 samples times 2 channels times 2 bytes is 176400.
    // The length is split in the same way: 187250 ms is 3 minutes (180000), 7 seconds and 250 ms.
    EXPECT_EQ(deck.bytesPerSecond, 176400);
    EXPECT_EQ(deck.bitsPerSample, 16);
    EXPECT_EQ(deck.lengthMs, 187250);
    EXPECT_EQ(deck.lengthMinutes, 3);
    EXPECT_EQ(deck.lengthSeconds, 7);
    EXPECT_EQ(deck.lengthMillis, 250);
  }
  ASSERT_EQ(ui.fileDialogs().size(), 3u);
  EXPECT_EQ(ui.fileDialogs()[0].filter[0].patterns, "*.wav");
  EXPECT_TRUE(ui.messageBoxes().empty());
}

// The old file is playing when the new one is loaded. The deck must come out Stopped with the new
// path, so a replaced file does not hand its playing state on to the next one.
TEST_F(DeckOpen, ANewFileStopsAndReplacesTheOldOneAndNothingPlays) {
  Load(Wave.tape1, "/a/old.wav");
  Command(kWavePlay);
  TakeCommands();
  Load(Wave.tape1, "/a/new.wav");
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape1.path, "/a/new.wav");
  EXPECT_EQ(Wave.tape1.modified, 0);
}

// The empty command list shows that the dialog comes before any stop or close: if the deck were
// emptied first, a cancelled dialog would cost the user the loaded file. The check relies on Load
// leaving no commands of its own pending.
TEST_F(DeckOpen, CancelKeepsTheLoadedFile) {
  Load(Wave.tape1, "/a/kept.wav");
  ui.CancelFileDialog();
  Command(kTape1Open);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(Wave.tape1.path, "/a/kept.wav");
}

// The path has 1 + 300 + 1 + 900 + 4 = 1206 characters. Both the stored path and the open command
// are compared whole, so a cut at either place shows.
TEST_F(DeckOpen, APathLongerThanTheOldBuffersStaysWhole) {
  const std::string path = "/" + std::string(300, 'd') + "/" + std::string(900, 'n') + ".wav";
  ui.ChooseFile(path);
  Command(kTape2Open);
  EXPECT_EQ(Wave.tape2.path, path);
  EXPECT_EQ(TakeCommands().front(), "open \"" + path + "\" type waveaudio alias tape2");
}

// The flags are set by hand before each load. An open clears playsFromPlaylist on its own deck but
// playlistRunning on the opposite one, so the two halves check the crossing in both directions.
TEST_F(DeckOpen, EndsThisDecksPlaylistPlayTheOtherDecksRunAndACuedRecording) {
  Wave.tape1.playsFromPlaylist = 1;
  Wave.tape2.playlistRunning = 1;
  Wave.RecordStandby = 1;
  Load(Wave.tape1, "/a/one.wav");
  EXPECT_EQ(Wave.tape1.playsFromPlaylist, 0);
  EXPECT_EQ(Wave.tape2.playlistRunning, 0);
  EXPECT_EQ(Wave.RecordStandby, 1);  // only an open on tape2 calls the recording off

  // RecordStandby is still 1 here from the first half, which is what lets the last check see the
  // open on tape2 clear it.
  Wave.tape2.playsFromPlaylist = 1;
  Wave.tape1.playlistRunning = 1;
  Load(Wave.tape2, "/a/two.wav");
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 0);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  EXPECT_EQ(Wave.RecordStandby, 0);
}

// The device can refuse at two points: at the open itself, or at the time format set after a
// successful open. Both end with a close of the alias, and by then the old file is already gone,
// so tape1 ends up empty in either case.
TEST_F(DeckOpen, AFileTheDeviceRefusesLeavesTheDeckEmptyAndTheOtherPlaying) {
  struct Case {
    const char* failing;
    Strings sent;
  };
  const Case cases[] = {
      {"open \"/bad/take.wav\" type waveaudio alias tape1",
       {"stop tape1", "close tape1", "open \"/bad/take.wav\" type waveaudio alias tape1", "close tape1"}},
      {"set tape1 time format milliseconds",
       {"stop tape1", "close tape1", "open \"/bad/take.wav\" type waveaudio alias tape1",
        "set tape1 time format milliseconds", "close tape1"}},
  };
  for (const Case& c : cases) {
    Load(Wave.tape1, "/good/old.wav");
    Load(Wave.tape2, "/good/other.wav");
    Command(kWavePlay);  // tape2 is selected: it plays
    TakeCommands();
    mci.errors.clear();
    // Errors are keyed by the full command string, so just that command fails. 0x123 is 291 in
    // decimal, the number the message box text shows.
    mci.errors[c.failing] = 0x123;
    ui.ChooseFile("/bad/take.wav");
    Command(kTape1Open);
    EXPECT_EQ(TakeCommands(), c.sent) << c.failing;
    ASSERT_FALSE(ui.messageBoxes().empty());
    EXPECT_EQ(ui.messageBoxes().back().caption, "MCI Error");
    EXPECT_EQ(ui.messageBoxes().back().text, "error 291");
    EXPECT_FALSE(DeckHasFile(Wave.tape1));
    EXPECT_EQ(Wave.tape1.deviceId, 0u);
    EXPECT_EQ(Wave.tape2.state, Playing);
    // A successful open selects its deck, but a refused one leaves the selection where it was, on
    // tape2.
    EXPECT_EQ(Wave.SelectedWaveDeck, 2);
    // Nothing goes to an empty deck afterwards.
    Command(kTape1Label);
    // tape1 is now selected and empty. Play still stops the other deck, and the lone "stop tape2"
    // proves that no play command went to the closed alias.
    Command(kWavePlay);
    EXPECT_EQ(TakeCommands(), Strings{"stop tape2"});
    mci.errors.clear();
  }
}

// --- Close --------------------------------------------------------------------------------

using DeckClose = ScriptedDecks;

// The flags are set after Load because opening a file on tape2 would itself clear
// playsFromPlaylist and RecordStandby, and the checks after the close would then prove nothing.
// The play command is drained before the close for the same reason.
TEST_F(DeckClose, StopsClosesAndEmptiesTheDeckKeepingItsSwitches) {
  Load(Wave.tape2, "/a/two.wav");
  Command(kWavePlay);
  Wave.tape2.autoRepeat = 1;
  Wave.tape2.showInfo = 1;
  Wave.tape2.playsFromPlaylist = 1;
  Wave.RecordStandby = 1;
  TakeCommands();
  Command(kTape2Close);
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape2", "close tape2"}));
  EXPECT_FALSE(DeckHasFile(Wave.tape2));
  EXPECT_EQ(Wave.tape2.deviceId, 0u);
  EXPECT_EQ(Wave.tape2.state, Stopped);
  EXPECT_EQ(Wave.tape2.playsFromPlaylist, 0);
  EXPECT_EQ(Wave.RecordStandby, 0);
  EXPECT_EQ(Wave.tape2.autoRepeat, 1);
  EXPECT_EQ(Wave.tape2.showInfo, 1);
  // A deck without a file has nothing to close.
  Command(kTape1Close);
  // tape2 was emptied by the close above, so this is a second close of the same deck and must send
  // nothing to an alias that is no longer open.
  Command(kTape2Close);
  EXPECT_TRUE(TakeCommands().empty());
}

// --- play, pause, stop ----------------------------------------------------------------------

using Transport = ScriptedDecks;

// One command serves as a toggle whose effect depends on the deck's state, so the steps must run
// in this order. Resuming sends the same play command as starting, without a seek, and the device
// goes on from the paused position.
TEST_F(Transport, PlayPausesAndResumesTheSelectedDeck) {
  Load(Wave.tape1, "/a/one.wav");
  const struct {
    Strings sent;
    DeckState state;
  } steps[] = {{{"play tape1 notify"}, Playing}, {{"pause tape1"}, Paused}, {{"play tape1 notify"}, Playing}};
  for (const auto& step : steps) {
    Command(kWavePlay);
    EXPECT_EQ(TakeCommands(), step.sent);
    EXPECT_EQ(Wave.tape1.state, step.state);
  }
}

TEST_F(Transport, PlayingOneDeckStopsTheOtherWhereItIs) {
  Load(Wave.tape1, "/a/one.wav");
  Load(Wave.tape2, "/a/two.wav");
  Command(kTape1Label);
  Command(kWavePlay);
  // Set after the play has begun, so that the check further down can tell that being stopped by
  // the other deck ends the playlist run too.
  Wave.tape1.playlistRunning = 1;
  TakeCommands();
  // Selecting a deck stops nothing.
  Command(kTape2Label);
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(Wave.tape1.state, Playing);
  Command(kWavePlay);
  // The stop goes out before the play, so the two decks do not sound together. No seek follows the
  // stop, unlike with the stop button, and that is why tape1 keeps its position for the later
  // return.
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape1", "play tape2 notify"}));
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  EXPECT_EQ(Wave.tape2.state, Playing);
  // Back to tape1: it plays on from where it was stopped.
  Command(kDeckSelector);
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape2", "play tape1 notify"}));
}

// Stopping the other deck does not depend on the selected deck having a file. With nothing on
// tape2 the stop is sent, no play follows, and both decks end Stopped.
TEST_F(Transport, PlayOnAnEmptyDeckStillStopsTheOther) {
  Load(Wave.tape1, "/a/one.wav");
  Command(kWavePlay);
  Command(kTape2Label);
  TakeCommands();
  Command(kWavePlay);
  EXPECT_EQ(TakeCommands(), Strings{"stop tape1"});
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.tape2.state, Stopped);
}

TEST_F(Transport, TheFunctionKeysPlayAndStopTheSelectedDeck) {
  Load(Wave.tape1, "/a/one.wav");
  Load(Wave.tape2, "/a/two.wav");
  const AcceleratorTable* keys = LoadAccelerators(269);
  ASSERT_NE(keys, nullptr);
  // Feeds a key message through the accelerator table as the message loop would. A result of 1
  // means the table held the key; the commands are read straight afterwards, without pumping
  // messages.
  auto press = [&](unsigned vk) {
    Message m{Rack.mainWindow, WM_KEYDOWN, vk, 0};
    EXPECT_EQ(TranslateAccelerator(Rack.mainWindow, keys, &m), 1);
  };
  // tape2 was loaded last, and a load selects its deck, so the first key presses act on it until
  // the label command below moves the selection to tape1.
  press(VK_F11);
  EXPECT_EQ(TakeCommands(), Strings{"play tape2 notify"});
  press(VK_F12);
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape2", "seek tape2 to start"}));
  EXPECT_EQ(Wave.tape2.state, Stopped);
  Command(kTape1Label);
  press(VK_F11);
  EXPECT_EQ(TakeCommands(), Strings{"play tape1 notify"});
}

// The stop button rewinds as well as stops, unlike the stop a deck gets when the other one plays.
// The playlist fields are set by hand after the play, and the index must fall from 3 back to 0.
TEST_F(Transport, StopRewindsAndEndsAPlaylistRun) {
  Load(Wave.tape1, "/a/one.wav");
  Command(kWavePlay);
  Wave.tape1.playsFromPlaylist = 1;
  Wave.tape1.playlistRunning = 1;
  Wave.WavePlaylistIndex = 3;
  TakeCommands();
  Command(kWaveStop);
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape1", "seek tape1 to start"}));
  EXPECT_EQ(Wave.tape1.state, Stopped);
  EXPECT_EQ(Wave.WavePlaylistIndex, 0);
  EXPECT_EQ(Wave.tape1.playlistRunning, 0);
  // Nothing is loaded on tape2: stop there does nothing.
  Command(kTape2Label);
  Command(kWaveStop);
  EXPECT_TRUE(TakeCommands().empty());
}

// --- held seek steps ---------------------------------------------------------------------------

struct StepCase {
  // Becomes the last part of the test's name, so it must be unique within the suite and hold just
  // letters, digits and underscores, as GoogleTest requires.
  const char* name;
  DeckState before;
  int position;
  unsigned button;
  Strings sent;
  DeckState after;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StepCase. Without it a failure would print the parameter as raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class SeekSteps : public ScriptedDecks, public ::testing::WithParamInterface<StepCase> {};

// Two percent of the 10000 ms file is 200 ms, so 5000 goes to 4800 or 5200. Steps past an end are
// clamped: 150 - 200 would be -50 and becomes 0, and 9900 + 200 would be 10100 and becomes 10000.
TEST_P(SeekSteps, MoveTwoPercentWithinTheFile) {
  const StepCase& c = GetParam();
  Load(Wave.tape1, "/a/ten-seconds.wav", 2, 44100, 16, 10000);
  Wave.tape1.state = c.before;
  ScriptPosition("tape1", c.position);
  // Held down: one step at each tick.
  Shell.HeldButton = HeldButtonRecord{1, c.button};
  // The timer procedure is called directly, so exactly one tick passes and no real time is
  // involved.
  RackTimerProc(Rack.mainWindow, 0, 0, 0);
  EXPECT_EQ(TakeCommands(), c.sent);
  EXPECT_EQ(Wave.tape1.state, c.after);
}

// A playing deck gets a play after the seek so that it carries on. A paused deck gets the seek
// alone and ends up Stopped, not Paused.
INSTANTIATE_TEST_SUITE_P(
    HeldButtons, SeekSteps,
    ::testing::Values(
        StepCase{"rewind_playing", Playing, 5000, kWaveRewind, {"seek tape1 to 4800", "play tape1 notify"}, Playing},
        StepCase{"forward_paused", Paused, 5000, kWaveForward, {"seek tape1 to 5200"}, Stopped},
        StepCase{"rewind_stops_at_start", Stopped, 150, kWaveRewind, {"seek tape1 to 0"}, Stopped},
        StepCase{"forward_stops_at_end", Stopped, 9900, kWaveForward, {"seek tape1 to 10000"}, Stopped}),
    [](const auto& info) { return std::string(info.param.name); });

// The button stays held across both ticks and tape2 stays selected; RecordStandby is the one thing
// that changes between them. The first tick finds the empty tape2, the second moves tape1 from
// 1000 to 1200.
TEST_F(Transport, AStepGoesToTheActingDeckOnly) {
  Load(Wave.tape1, "/a/one.wav");
  ScriptPosition("tape1", 1000);
  Command(kTape2Label);
  Shell.HeldButton = HeldButtonRecord{1, kWaveForward};
  RackTimerProc(Rack.mainWindow, 0, 0, 0);
  EXPECT_TRUE(TakeCommands().empty());  // tape2 holds nothing
  Wave.RecordStandby = 1;               // then the transport works on tape1
  RackTimerProc(Rack.mainWindow, 0, 0, 0);
  EXPECT_EQ(TakeCommands(), Strings{"seek tape1 to 1200"});
}

// --- the end of a play ------------------------------------------------------------------------------

using EndOfPlay = ScriptedDecks;

// The notice's last argument is the device id, and 12 is the one tape2 is given at its open. The
// seek comes before the repeated play because a finished file rests at its end and would have
// nothing left to play.
TEST_F(EndOfPlay, RestsAtTheStartOrPlaysAgainWithAutoRepeat) {
  struct Case {
    int autoRepeat;
    int playsFromPlaylist;
    Strings sent;
    DeckState after;
  };
  const Case cases[] = {
      {0, 0, {"seek tape2 to start"}, Stopped},
      {1, 0, {"seek tape2 to start", "play tape2 notify"}, Playing},
      // From a playlist, auto repeat is the whole list's, not the item's.
      {1, 1, {"seek tape2 to start"}, Stopped},
  };
  Load(Wave.tape2, "/a/two.wav");
  for (const Case& c : cases) {
    // State and switches are set afresh in each round, since the previous notice may have left the
    // deck Stopped. The file itself stays loaded throughout.
    Wave.tape2.state = Playing;
    Wave.tape2.autoRepeat = c.autoRepeat;
    Wave.tape2.playsFromPlaylist = c.playsFromPlaylist;
    SendMessage(Rack.mainWindow, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, 12);
    EXPECT_EQ(TakeCommands(), c.sent);
    EXPECT_EQ(Wave.tape2.state, c.after);
  }
}

// These codes say that a play was cut off, replaced or failed, not that it reached its end. Acting
// on them as on a success would rewind the deck; here 11 is tape1's device id, and tape1 stays
// Playing without a command.
TEST_F(EndOfPlay, ANoticeOfAStoppedPlayChangesNothing) {
  Load(Wave.tape1, "/a/one.wav");
  Command(kWavePlay);
  TakeCommands();
  for (unsigned code : {MCI_NOTIFY_ABORTED, MCI_NOTIFY_SUPERSEDED, MCI_NOTIFY_FAILURE}) {
    SendMessage(Rack.mainWindow, MM_MCINOTIFY, code, 11);
  }
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(Wave.tape1.state, Playing);
}

// --- the full-duplex rule ----------------------------------------------------------------------------

struct DuplexCase {
  const char* name;
  int sourceKind;
  bool recording;  // tape2 records; else a recording waits
  int tape1Bits, tape1Rate, tape1Channels;
  int tape2Bits, tape2Rate, tape2Channels;
  const char* message;  // nullptr: tape1 plays
};

void PrintTo(const DuplexCase& c, std::ostream* os) { *os << c.name; }

class FullDuplex : public ScriptedDecks, public ::testing::WithParamInterface<DuplexCase> {};

TEST_P(FullDuplex, DecidesWhetherTape1PlaysBesideTheRecording) {
  const DuplexCase& c = GetParam();
  Rack.RecordSourceKind = c.sourceKind;
  // Load takes channels, rate, bits, while DuplexCase lists bits, rate, channels. Keep the two
  // orders apart when adding a case.
  Load(Wave.tape1, "/a/play.wav", c.tape1Channels, c.tape1Rate, c.tape1Bits);
  Load(Wave.tape2, "/a/UNTITLED.WAV", c.tape2Channels, c.tape2Rate, c.tape2Bits);
  if (c.recording) {
    // Both this state and RecordStandby must be set after the loads: an open leaves its deck
    // Stopped, and an open on tape2 also clears RecordStandby.
    Wave.tape2.state = Recording;
  } else {
    Wave.RecordStandby = 1;
  }
  // tape2 is selected, yet the transport works on tape1.
  Command(kWavePlay);
  // Loading tape2 last had selected it, so play moves the selection to tape1. This holds even when
  // the play is then refused with a message.
  EXPECT_EQ(Wave.SelectedWaveDeck, 1);
  EXPECT_EQ(Wave.tape2.state, c.recording ? Recording : Stopped);
  if (c.message == nullptr) {
    EXPECT_TRUE(ui.messageBoxes().empty());
    EXPECT_EQ(TakeCommands(), Strings{"play tape1 notify"});
    EXPECT_EQ(Wave.tape1.state, Playing);
  } else {
    ASSERT_EQ(ui.messageBoxes().size(), 1u);
    EXPECT_EQ(ui.messageBoxes()[0].text, c.message);
    EXPECT_EQ(ui.messageBoxes()[0].caption, "Error");
    EXPECT_EQ(ui.messageBoxes()[0].flags, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_TRUE(TakeCommands().empty());
    EXPECT_EQ(Wave.tape1.state, Stopped);
  }
}

// The first row has matching formats, so just the card kind can refuse it. In each format refusal
// a single property differs: bits, rate or channels. The mono 22050 row plays, which shows that
// rate and channels need only agree and have no fixed value.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullDuplex,
    ::testing::Values(
        DuplexCase{"multiplexer_card", kRecordSourceMux, false, 16, 44100, 2, 16, 44100, 2, kFullDuplexCardMessage},
        DuplexCase{"eight_bit_file", kRecordSourceList, true, 8, 44100, 2, 16, 44100, 2, kFullDuplexFormatMessage},
        DuplexCase{"eight_bit_recording", kRecordSourceList, false, 16, 22050, 1, 8, 22050, 1,
                   kFullDuplexFormatMessage},
        DuplexCase{"other_rate", kRecordSourceList, true, 16, 22050, 2, 16, 44100, 2, kFullDuplexFormatMessage},
        DuplexCase{"other_channels", kRecordSourceList, true, 16, 44100, 1, 16, 44100, 2, kFullDuplexFormatMessage},
        DuplexCase{"matching_list_card", kRecordSourceList, true, 16, 44100, 2, 16, 44100, 2, nullptr},
        DuplexCase{"matching_no_source_control", kNoRecordSources, false, 16, 22050, 1, 16, 22050, 1, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Transport, WhileTape2RecordsStopAndPlayWorkOnTape1) {
  // This card kind refuses a play beside a recording, as the cases above show. With tape1 empty no
  // message may appear, so the check for a file has to come before the full-duplex rule.
  Rack.RecordSourceKind = kRecordSourceMux;
  Load(Wave.tape2, "/a/UNTITLED.WAV");
  Wave.tape2.state = Recording;
  // Nothing on tape1: no message, nothing to play.
  Command(kWavePlay);
  EXPECT_TRUE(ui.messageBoxes().empty());
  EXPECT_TRUE(TakeCommands().empty());

  Rack.RecordSourceKind = kRecordSourceList;
  Load(Wave.tape1, "/a/one.wav");
  Command(kWavePlay);
  // Selecting tape2 before the stop shows that the transport still works on tape1, and that the
  // recording is not ended by the stop button.
  Command(kTape2Label);
  TakeCommands();
  Command(kWaveStop);
  EXPECT_EQ(TakeCommands(), (Strings{"stop tape1", "seek tape1 to start"}));
  EXPECT_EQ(Wave.tape2.state, Recording);
}

// --- menus and selection ------------------------------------------------------------------------------

using DeckMenus = ScriptedDecks;

// The two switches are set crosswise, auto repeat on tape1 and the information view on tape2. Each
// menu therefore has one checked and one unchecked item, and a menu that read the other deck's
// switches would fail both checks.
TEST_F(DeckMenus, EachOpensAtItsMarkWithItsSwitchesChecked) {
  Wave.tape1.autoRepeat = 1;
  Wave.tape2.showInfo = 1;
  struct Case {
    unsigned command;
    int anchorX;
    std::vector<unsigned> items;
    unsigned checkedItem;
    unsigned uncheckedItem;
  };
  const Case cases[] = {
      {kTape1Menu, 253, {103, 104, 108, 110, 119}, kTape1AutoRepeat, kTape1Info},
      {kTape2Menu, 276, {107, 105, 116, 106, 109, 111, 120}, kTape2Info, kTape2AutoRepeat},
  };
  for (const Case& c : cases) {
    Command(c.command);
    ASSERT_FALSE(ui.popupMenus().empty());
    const RecordedPopupMenu& menu = ui.popupMenus().back();
    // The anchor lies 40 pixels below the top of the wave panel in client coordinates, while a
    // popup menu is placed in screen coordinates, hence the conversion before comparing.
    Point anchor{c.anchorX, Rack.top[RackPanel::Wave] + 40};
    ClientToScreen(Rack.mainWindow, &anchor);
    EXPECT_EQ(menu.x, anchor.x);
    EXPECT_EQ(menu.y, anchor.y);
    EXPECT_EQ(menu.owner, Rack.mainWindow);
    std::vector<unsigned> ids;
    for (const RecordedMenuItem& item : menu.items) {
      ids.push_back(item.id);
      if (item.id == c.checkedItem) {
        EXPECT_NE(item.state & MF_CHECKED, 0u) << item.text;
      }
      if (item.id == c.uncheckedItem) {
        EXPECT_EQ(item.state & MF_CHECKED, 0u) << item.text;
      }
    }
    EXPECT_EQ(ids, c.items);
  }
  EXPECT_TRUE(TakeCommands().empty());
}

// The menu's choice takes effect as a command of its own, so the switch is checked after Settle
// has let pending messages through. A choice for one deck must leave the other deck's switch
// alone.
TEST_F(DeckMenus, TheChosenItemArrivesAsItsCommand) {
  ui.ChooseMenuCommand(kTape2AutoRepeat);
  Command(kTape2Menu);
  Settle();
  EXPECT_EQ(Wave.tape2.autoRepeat, 1);
  EXPECT_EQ(Wave.tape1.autoRepeat, 0);
  // A click on the mark itself reaches the menu.
  ui.ChooseMenuCommand(kTape1AutoRepeat);
  EXPECT_EQ(HitClickRegion(240, Rack.top[RackPanel::Wave] + 30), static_cast<unsigned>(kTape1Menu));
  // The same point that HitClickRegion has just resolved is sent as a real button press, x in the
  // low word and y in the high word, so the whole way from mouse to menu to command is covered.
  SendMessage(Rack.mainWindow, WM_LBUTTONDOWN, 1,
              MakeLParam(240, static_cast<unsigned>(Rack.top[RackPanel::Wave] + 30)));
  Settle();
  EXPECT_EQ(Wave.tape1.autoRepeat, 1);
  Command(kTape1AutoRepeat);
  EXPECT_EQ(Wave.tape1.autoRepeat, 0);
}

TEST_F(DeckMenus, SelectionMovesTheLitLampAndNothingElse) {
  Load(Wave.tape1, "/a/one.wav");
  Command(kWavePlay);
  TakeCommands();
  struct Step {
    unsigned command;
    int selected;
  };
  // The selector toggles, so two of them lead from 1 to 2 and back to 1. A label names its deck,
  // so pressing tape2's twice stays at 2.
  for (const Step& s : {Step{kDeckSelector, 2}, Step{kDeckSelector, 1}, Step{kTape2Label, 2}, Step{kTape2Label, 2},
                        Step{kTape1Label, 1}}) {
    Command(s.command);
    EXPECT_EQ(Wave.SelectedWaveDeck, s.selected) << s.command;
  }
  EXPECT_TRUE(TakeCommands().empty());
  EXPECT_EQ(Wave.tape1.state, Playing);
}

}  // namespace
