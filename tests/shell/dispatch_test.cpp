// SPDX-License-Identifier: GPL-3.0-or-later
// The message and command tables and the two small handlers of the shell.
#include <gtest/gtest.h>

#include <map>

#include "cd/cd_player.h"
#include "devices/devices_dialog.h"
#include "enhancement/enhancement.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "playlist/playlist_editor.h"
#include "shell/dispatch.h"
#include "shell/lifecycle.h"
#include "shell/open_media.h"
#include "shell/rack_layout.h"
#include "shell/rack_menu.h"
#include "shell/skin_buttons.h"
#include "shell/timer_tick.h"
#include "tests/support/rack_fixture.h"
#include "wave/wave_commands.h"

namespace {

// Each command id with the one function that must serve it. Several ids may share a function, as
// 103, 105 and 112 share OpenMediaFile. The maps are compared whole, so a new command has to be
// entered here as well as in the program's table.
TEST(CommandTable, EveryCommandReachesItsOperation) {
  const std::map<unsigned, WindowProcedure> expected = {
      {103, OpenMediaFile},
      {104, CloseWaveDeckCommand},
      {105, OpenMediaFile},
      {106, CloseWaveDeckCommand},
      {107, NewRecordingCommand},
      {108, WaveAutoRepeat},
      {109, WaveAutoRepeat},
      {110, ToggleDeckInfo},
      {111, ToggleDeckInfo},
      {112, OpenMediaFile},
      {113, MidiClose},
      {114, MidiAutoRepeat},
      {115, ToggleMidiInfo},
      {116, SaveRecording},
      {119, ShowPlaylistEditor},
      {120, ShowPlaylistEditor},
      {121, ShowPlaylistEditor},
      {130, ShowDevicesDialog},
      {131, ShowAboutBox},
      {4998, MinimiseRack},
      {4999, OnCloseRack},
      {5000, PanelSwitch},
      {5001, PanelSwitch},
      {5002, PanelSwitch},
      {5003, MuteCommand},
      {5004, VolumeCommand},
      {5005, VolumeCommand},
      {5008, PreviousChannelCommand},
      {5009, NextChannelCommand},
      {5010, ShowEnhancementDialog},
      {6001, ShowMidiMenu},
      {6002, MidiStop},
      {6003, MidiPause},
      {6004, MidiPlayCommand},
      {6009, ToggleMidiInfo},
      {7001, ToggleRecord},
      {7002, StopWave},
      {7003, WavePlayCommand},
      {7020, ShowDeckMenu},
      {7021, ShowDeckMenu},
      {7022, SelectWaveDeckCommand},
      {7023, ToggleDeckInfo},
      {7024, ToggleDeckInfo},
      {7025, SelectWaveDeckCommand},
      {7026, SelectWaveDeckCommand},
      {7027, ShowRecordInputDialog},
      {7028, SyncRecord},
      {8001, CdPlay},
      {8002, CdStop},
      {8003, CdPause},
      {8004, CdEject},
      {8005, CdPrevious},
      {8006, CdNext},
      {8011, CdEditProgram},
      {8012, CdProgramMode},
      {8013, CdRandomMode},
      {8014, CdRepeatMode},
  };
  std::map<unsigned, WindowProcedure> actual;
  for (const CommandRow& row : CommandTableRows()) {
    // A map would silently keep the first of two rows with the same id, so the result of emplace
    // is checked to report the second.
    EXPECT_TRUE(actual.emplace(row.commandId, row.handler).second) << "duplicate " << row.commandId;
  }
  EXPECT_EQ(actual, expected);
}

TEST(CommandTable, HeldButtonsHaveNoRow) {
  const std::vector<CommandRow> rows = CommandTableRows();
  for (unsigned held :
       {5006u, 5007u, 6005u, 6006u, 6007u, 6008u, 7004u, 7005u, 7006u, 7007u, 8007u, 8008u, 8009u, 8010u}) {
    // Being repeatable and having no row belong together: a WM_COMMAND with one of these ids must
    // find no handler, as the test that sends 5006 expects.
    EXPECT_TRUE(IsRepeatableButton(held));
    for (const CommandRow& row : rows) {
      EXPECT_NE(row.commandId, held);
    }
  }
}

TEST(MessageTable, EveryMessageReachesItsHandler) {
  const std::map<unsigned, WindowProcedure> expected = {
      {WM_DRAWITEM, DrawSkinButton},   {WM_DESTROY, OnDestroyRack},
      {WM_PAINT, PaintRack},           {WM_CREATE, OnCreateRack},
      {MM_MCINOTIFY, OnMciNotify},     {WM_CLOSE, OnCloseRack},
      {WM_TIMER, OnWindowTimer},       {MM_MIXM_CONTROL_CHANGE, OnMixerControlChange},
      {WM_RBUTTONUP, OnRightButtonUp},
  };
  int count = 0;
  const MessageRow* rows = MessageTableRows(&count);
  // Nine of the 13 messages are checked against their handlers; the other rows are only counted,
  // so adding a message means changing this number.
  EXPECT_EQ(count, 13);
  for (int i = 0; i < count; ++i) {
    // Rows for messages that are not listed above are passed over here.
    if (auto it = expected.find(rows[i].message); it != expected.end()) {
      EXPECT_EQ(rows[i].handler, it->second) << rows[i].message;
    }
  }
}

using Dispatch = RackFixture;

TEST_F(Dispatch, UnknownCommandChangesNothing) {
  StartRackAndSettle();
  const int before = Rack.shown[RackPanel::Midi] + Rack.shown[RackPanel::Wave] + Rack.shown[RackPanel::Cd];
  // 5006 is a real button but a held one, without a command row; 12345 belongs to nothing. Both
  // must return 0 and leave the panels as they were.
  EXPECT_EQ(SendMessage(Rack.mainWindow, WM_COMMAND, 5006, 0), 0);
  EXPECT_EQ(SendMessage(Rack.mainWindow, WM_COMMAND, 12345, 0), 0);
  Settle();
  EXPECT_TRUE(IsWindow(Rack.mainWindow));
  EXPECT_EQ(Rack.shown[RackPanel::Midi] + Rack.shown[RackPanel::Wave] + Rack.shown[RackPanel::Cd], before);
}

TEST_F(Dispatch, NotificationCodeInTheHighWordIsIgnored) {
  StartRackAndSettle();
  // The low word holds the id and the high word the notification code. Matching the whole value
  // would miss 5000. The code is widened to WParam before the shift so that the sum is formed in
  // that type.
  SendMessage(Rack.mainWindow, WM_COMMAND, (WParam{BN_DOUBLECLICKED} << 16) | 5000, 0);
  // Panel switch 5000 acts on the MIDI panel, so a panel no longer shown proves that the command
  // arrived despite the code.
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
}

TEST_F(Dispatch, FunctionKeysBecomeWaveCommandsWhicheverPanelsAreShown) {
  // The settings must be written before the rack starts, since they decide which panels it shows;
  // here all three are off.
  WriteSettings("[Rack]\nWaveOn=NO\nMidiOn=NO\nCDAudioOn=NO\n");
  StartRackAndSettle();
  const AcceleratorTable* table = LoadAccelerators(269);
  // Must stop the test on null, because the entries are read through this pointer further down.
  ASSERT_NE(table, nullptr);
  struct Key {
    unsigned vk;
    LParam bits;
    int translated;
  };
  // Only the bare keys are translated: F11 with Shift held and F10, which has no entry, must give
  // 0 and stay ordinary key presses.
  for (const Key& k : {Key{VK_F11, 0, 1}, Key{VK_F12, 0, 1}, Key{VK_F11, kKeyShiftDown, 0}, Key{VK_F10, 0, 0}}) {
    Message m{Rack.mainWindow, WM_KEYDOWN, k.vk, k.bits};
    EXPECT_EQ(TranslateAccelerator(Rack.mainWindow, table, &m), k.translated) << k.vk;
  }
  EXPECT_EQ(table->entries[0].virtualKey, VK_F11);
  // 7003 plays and 7002 stops, the same ids that the wave panel's own keys send.
  EXPECT_EQ(table->entries[0].commandId, 7003u);
  EXPECT_EQ(table->entries[1].virtualKey, VK_F12);
  EXPECT_EQ(table->entries[1].commandId, 7002u);
}

TEST_F(Dispatch, ClickOnAnAreaPostsItsCommandElsewhereDrags) {
  StartRackAndSettle();
  // The MIDI panel switch area is no click area: a press there drags.
  EXPECT_EQ(HitClickRegion(200, 5), 0u);
  // Areas are placed relative to their panel, so the panel's top is added. Area 7020 starts at
  // 230, 23, and this point lies one pixel inside its corner.
  EXPECT_EQ(HitClickRegion(231, Rack.top[RackPanel::Wave] + 24), 7020u);
}

}  // namespace
