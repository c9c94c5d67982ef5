// SPDX-License-Identifier: GPL-3.0-or-later
// The rack's commands: the low 16 bits of WM_COMMAND's wParam. Every button,
// click area, menu item, accelerator and posted command carries one of these.
#pragma once

enum CommandId : unsigned {
  // Popup menu items (menus 186 and 230).
  kTape1Open = 103,
  kTape1Close = 104,
  kTape2Open = 105,
  kTape2Close = 106,
  kTape2New = 107,
  kTape1AutoRepeat = 108,
  kTape2AutoRepeat = 109,
  kTape1Info = 110,
  kTape2Info = 111,
  kMidiOpen = 112,
  kMidiClose = 113,
  kMidiAutoRepeat = 114,
  kMidiInfo = 115,
  kTape2Save = 116,
  kTape1Playlist = 119,
  kTape2Playlist = 120,
  kMidiPlaylist = 121,
  // The rack menu (menu 300); its Quit is kClose.
  kRackDevices = 130,
  kRackAbout = 131,

  // The two keys of the frame: minimise on the mixer panel, close at the foot.
  kMinimise = 4998,
  kClose = 4999,

  // Mixer panel.
  kMidiPanelSwitch = 5000,
  kWavePanelSwitch = 5001,
  kCdPanelSwitch = 5002,
  kMute = 5003,
  kVolumeUp = 5004,
  kVolumeDown = 5005,
  kBalanceLeft = 5006,
  kBalanceRight = 5007,
  kPreviousChannel = 5008,
  kNextChannel = 5009,
  kEnhancement = 5010,

  // MIDI panel.
  kMidiMenu = 6001,
  kMidiStop = 6002,
  kMidiPause = 6003,
  kMidiPlay = 6004,
  kMidiRewind = 6005,
  kMidiForward = 6006,
  kMidiVolumeDown = 6007,
  kMidiVolumeUp = 6008,
  kMidiDisplay = 6009,

  // Wave panel.
  kRecord = 7001,
  kWaveStop = 7002,
  kWavePlay = 7003,
  kWaveRewind = 7004,
  kWaveForward = 7005,
  kWaveVolumeDown = 7006,
  kWaveVolumeUp = 7007,
  kTape1Menu = 7020,
  kTape2Menu = 7021,
  kDeckSelector = 7022,
  kTape1Display = 7023,
  kTape2Display = 7024,
  kTape1Label = 7025,
  kTape2Label = 7026,
  kRecordInput = 7027,
  kSyncRecord = 7028,

  // CD panel.
  kCdPlay = 8001,
  kCdStop = 8002,
  kCdPause = 8003,
  kCdEject = 8004,
  kCdPrevious = 8005,
  kCdNext = 8006,
  kCdRewind = 8007,
  kCdForward = 8008,
  kCdVolumeDown = 8009,
  kCdVolumeUp = 8010,
  kCdEdit = 8011,
  kCdProgram = 8012,
  kCdRandom = 8013,
  kCdRepeat = 8014,
};

// Each family keeps to its range; a command id is only ever 16 bits wide.
static_assert(kTape1Open == 103 && kMidiPlaylist == 121);
static_assert(kMidiPanelSwitch == 5000 && kEnhancement == 5010);
static_assert(kMidiMenu == 6001 && kMidiDisplay == 6009);
static_assert(kRecord == 7001 && kSyncRecord == 7028);
static_assert(kCdPlay == 8001 && kCdRepeat == 8014);
static_assert(kCdRepeat <= 0xFFFFu);
