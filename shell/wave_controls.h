// SPDX-License-Identifier: GPL-3.0-or-later
// The wave panel's controls, y from the panel's top: ten buttons, then the six click
// areas (the OPEN marks open a deck's menu, a deck's window shows or hides its
// information, a TAPE label selects its deck).
#pragma once

#include "mixer/mixer_panel.h"
#include "rack/control.h"
#include "shell/rack_readings.h"
#include "wave/wave_commands.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kWaveControls[] = {
    {.command = kRecord, .x = 463, .y = 119, .width = 26, .height = 27, .up = 171, .down = 172, .action = ToggleRecord, .name = "TAPE II record", .help = "Records on TAPE II, or ends the recording", .latched = [] { return Wave.tape2.state == Recording; }},
    {.command = kWaveStop, .x = 489, .y = 119, .width = 24, .height = 27, .up = 173, .down = 174, .action = StopWave, .name = "TAPE stop", .help = "Stops the selected deck"},
    {.command = kWavePlay, .x = 513, .y = 119, .width = 47, .height = 27, .up = 175, .down = 176, .action = WavePlayCommand, .name = "TAPE play", .help = "Plays the selected deck, or pauses it"},
    {.command = kWaveRewind, .x = 463, .y = 96, .width = 25, .height = 18, .up = 177, .down = 178, .step = RewindStep, .name = "TAPE rewind", .help = "Winds the selected deck back while held"},
    {.command = kWaveForward, .x = 488, .y = 96, .width = 24, .height = 18, .up = 179, .down = 180, .step = ForwardStep, .name = "TAPE fast forward", .help = "Winds the selected deck on while held"},
    {.command = kWaveVolumeDown, .x = 512, .y = 96, .width = 23, .height = 18, .up = 181, .down = 182, .step = WaveVolumeDownStep, .name = "TAPE volume down", .help = "Lowers the WAVE channel's level while held"},
    {.command = kWaveVolumeUp, .x = 535, .y = 96, .width = 25, .height = 18, .up = 183, .down = 184, .step = WaveVolumeUpStep, .name = "TAPE volume up", .help = "Raises the WAVE channel's level while held"},
    {.command = kDeckSelector, .x = 463, .y = 67, .width = 18, .height = 15, .up = 113, .down = 114, .action = SelectWaveDeckCommand, .name = "Deck select", .help = "Switches the transport keys between TAPE I and TAPE II"},
    {.command = kRecordInput, .x = 463, .y = 45, .width = 18, .height = 15, .up = 113, .down = 114, .action = ShowRecordInputDialog, .name = "Record input", .help = "Chooses what TAPE II records"},
    {.command = kSyncRecord, .x = 463, .y = 13, .width = 97, .height = 27, .up = 253, .down = 254, .action = SyncRecord, .name = "Synchronised recording", .help = "Records on TAPE II and starts the MIDI deck or the CD chosen as its input"},
    {.command = kTape1Menu, .x = 230, .y = 23, .width = 23, .height = 17, .action = ShowDeckMenu, .clickArea = true, .name = "TAPE I open", .help = "Opens TAPE I's menu: open, close, auto repeat, information, playlist"},
    {.command = kTape2Menu, .x = 276, .y = 23, .width = 23, .height = 17, .action = ShowDeckMenu, .clickArea = true, .name = "TAPE II open", .help = "Opens TAPE II's menu: new, open, save, close, auto repeat, information, playlist"},
    {.command = kTape1Display, .x = 132, .y = 58, .width = 126, .height = 43, .action = ToggleDeckInfo, .clickArea = true, .name = "TAPE I display", .help = "Shows the file's information or the turning reels", .reading = ReadTape1Display},
    {.command = kTape2Display, .x = 271, .y = 58, .width = 126, .height = 43, .action = ToggleDeckInfo, .clickArea = true, .name = "TAPE II display", .help = "Shows the file's information or the turning reels", .reading = ReadTape2Display},
    {.command = kTape1Label, .x = 88, .y = 117, .width = 33, .height = 15, .action = SelectWaveDeckCommand, .clickArea = true, .name = "TAPE I", .help = "Selects TAPE I for the transport keys", .chosen = [] { return Wave.SelectedWaveDeck == 1; }},
    {.command = kTape2Label, .x = 408, .y = 117, .width = 33, .height = 15, .action = SelectWaveDeckCommand, .clickArea = true, .name = "TAPE II", .help = "Selects TAPE II for the transport keys", .chosen = [] { return Wave.SelectedWaveDeck == 2; }},
};
// clang-format on
