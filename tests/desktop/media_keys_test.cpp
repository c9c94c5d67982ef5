// SPDX-License-Identifier: GPL-3.0-or-later
// Which player the media keys drive: the one the user used last, by what the
// user pressed, not by what the players sent themselves; and the rack without
// a session bus.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "cd/cd_player.h"
#include "platform/core/messages.h"
#include "platform/desktop/media_controls.h"
#include "platform/window/drop_files.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "shell/media_keys.h"
#include "shell/shell_state.h"
#include "tests/desktop/desktop_rack.h"
#include "wave/wave_deck.h"

namespace {

// Checks how Shell.LastUsedPlayer follows what the user does. Each row of the table below becomes
// one WM_COMMAND, sent at once or posted to the queue, and the loop compares the player used last
// with the one the row names. Further cases do the same for a command that another command sends
// and for files dropped on a panel. PlayerOfCommand, which tells the player a command id belongs
// to, is checked by itself, and the last case runs the rack without a bus.
struct UseCase {
  const char* what;
  unsigned command;
  unsigned highWord;                    // 1: an accelerator's key
  bool fromAButton;                     // lParam: the button's window
  bool posted;                          // through the queue, as menus, click areas and the decks post
  std::optional<RackPlayer> makesLast;  // nullopt: the player used last stays
};

// The same command can count or not, depending on how it comes: kCdPlay with a button's window
// makes the CD the last used, while kCdPlay with neither a window nor a key's 1 changes nothing.
// Posting alone doesn't decide it either: the posted kMidiAutoRepeat counts, the posted kMidiPlay
// does not. A new command needs a row for each way it can arrive.
const UseCase kUseCases[] = {
    {"the CD's PLAY button", kCdPlay, 0, true, false, RackPlayer::Cd},
    {"the MIDI deck's STOP button", kMidiStop, 0, true, false, RackPlayer::Midi},
    {"F11, the wave decks' key", kWavePlay, 1, false, false, RackPlayer::Wave},
    {"a MIDI menu item", kMidiAutoRepeat, 0, false, true, RackPlayer::Midi},
    {"a TAPE menu item", kTape1Info, 0, false, true, RackPlayer::Wave},
    {"the MIDI display, a click area", kMidiDisplay, 0, false, true, RackPlayer::Midi},
    {"the TAPE II label, a click area", kTape2Label, 0, false, true, RackPlayer::Wave},
    {"a mixer button is no player's", kMute, 0, true, false, std::nullopt},
    {"the CD's own Play at a track's end", kCdPlay, 0, false, false, std::nullopt},
    {"the MIDI deck's own next play of a playlist", kMidiPlay, 0, false, true, std::nullopt},
    {"a panel switch's stop of its deck", kWaveStop, 0, false, false, std::nullopt},
};

TEST_F(DesktopRack, ThePlayerUsedLastIsTheOneTheUserPressed) {
  Start();
  // Not a real window; it only makes lParam nonzero, as it is when a button sends the command.
  const WindowHandle someButton = reinterpret_cast<WindowHandle>(0x1);
  for (const UseCase& c : kUseCases) {
    SCOPED_TRACE(c.what);
    // Start from a player none of the cases is about to make last.
    Shell.LastUsedPlayer = c.makesLast == RackPlayer::Cd ? RackPlayer::Midi : RackPlayer::Cd;
    const RackPlayer before = Shell.LastUsedPlayer;
    // WM_COMMAND carries the id in the low word and the source in the high word: a row with 1
    // gives 0x10000 plus the id, as an accelerator does.
    const WParam wParam = (WParam{c.highWord} << 16) | c.command;
    const LParam lParam = c.fromAButton ? reinterpret_cast<LParam>(someButton) : 0;
    if (c.posted) {
      PostMessage(Rack.mainWindow, WM_COMMAND, wParam, lParam);
    } else {
      SendMessage(Rack.mainWindow, WM_COMMAND, wParam, lParam);
    }
    // A posted command has only been queued so far; this runs it before the check.
    Settle();
    EXPECT_EQ(Shell.LastUsedPlayer, c.makesLast.value_or(before));
  }
}

TEST_F(DesktopRack, ACommandSentByAnotherCommandLeavesThePlayerUsedLast) {
  Start();
  Shell.LastUsedPlayer = RackPlayer::Midi;
  // The CD panel's switch (a mixer button) sends the CD's Stop as it goes.
  Command(kCdPanelSwitch, 1);
  // Makes sure that the switch really put the panel away; otherwise the check below would hold
  // without anything having happened.
  ASSERT_EQ(Rack.shown[RackPanel::Cd], 0);
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Midi);
}

TEST_F(DesktopRack, AFileDroppedOnADeckMakesItThePlayerUsedLast) {
  const std::string song = WriteSong("song.mid");
  const std::string sound = WriteSound("sound.wav");
  Start();
  // A new rack starts with the CD as the player used last, so each of the two drops has to change
  // it.
  ASSERT_EQ(Shell.LastUsedPlayer, RackPlayer::Cd);
  // The point decides which deck gets the file; it is counted from the panel's top, so it follows
  // the panel wherever the rack puts it.
  SendMessage(Rack.mainWindow, WM_DROPFILES,
              reinterpret_cast<WParam>(CreateDrop({song}, Point{200, Rack.top[RackPanel::Midi] + 20})), 0);
  Settle();
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Midi);
  SendMessage(Rack.mainWindow, WM_DROPFILES,
              reinterpret_cast<WParam>(CreateDrop({sound}, Point{190, Rack.top[RackPanel::Wave] + 80})), 0);
  Settle();
  EXPECT_EQ(Shell.LastUsedPlayer, RackPlayer::Wave);
  EXPECT_EQ(Wave.tape1.path, sound);
}

TEST_F(DesktopRack, EveryPlayersCommandBelongsToItsPlayer) {
  // Relies on the CD's ids being consecutive: an id added between these two is expected to belong
  // to the CD.
  for (unsigned id = kCdPlay; id <= kCdRepeat; ++id) EXPECT_EQ(PlayerOfCommand(id), RackPlayer::Cd) << id;
  for (unsigned id :
       {kRecord, kWaveStop, kWavePlay, kWaveRewind, kWaveForward, kWaveVolumeDown, kWaveVolumeUp, kTape1Menu,
        kTape2Menu, kDeckSelector, kTape1Display, kTape2Display, kTape1Label, kTape2Label, kRecordInput, kSyncRecord}) {
    EXPECT_EQ(PlayerOfCommand(id), RackPlayer::Wave) << id;
  }
  for (unsigned id = kMidiMenu; id <= kMidiDisplay; ++id) EXPECT_EQ(PlayerOfCommand(id), RackPlayer::Midi) << id;
  for (unsigned id : {kTape1Open, kTape2Close, kTape2New, kTape2Save, kTape1Playlist, kTape2Playlist}) {
    EXPECT_EQ(PlayerOfCommand(id), RackPlayer::Wave) << id;
  }
  for (unsigned id : {kMidiOpen, kMidiClose, kMidiInfo, kMidiPlaylist})
    EXPECT_EQ(PlayerOfCommand(id), RackPlayer::Midi) << id;
  // This run of ids from the panel switches to the mixer's keys belongs to no player. That is why
  // the mixer button in the table above changes nothing.
  for (unsigned id = kMidiPanelSwitch; id <= kEnhancement; ++id) EXPECT_EQ(PlayerOfCommand(id), std::nullopt) << id;
  EXPECT_EQ(PlayerOfCommand(kClose), std::nullopt);
  EXPECT_EQ(PlayerOfCommand(kMinimise), std::nullopt);
}

TEST_F(DesktopRack, WithoutASessionBusTheRackRunsAsBefore) {
  // Removed before the rack starts, and for the whole process, so nothing started later can find
  // the bus.
  unsetenv("DBUS_SESSION_BUS_ADDRESS");
  const TestDisc disc = WriteDisc("disc", {{150}, {150}});
  Start({disc.cue});
  EXPECT_FALSE(StartRackMediaControls());
  EXPECT_FALSE(MediaControlsRunning());
  Command(kCdPlay, 1);
  Tick();
  EXPECT_EQ(Reply("status cdaudio mode"), "playing");
  // The start failed, so nothing is running here; stopping must be allowed all the same.
  StopRackMediaControls();
}

}  // namespace
