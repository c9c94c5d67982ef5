// The wave panel's controls, y from WaveTop: ten buttons, then the six click
// areas (the OPEN marks open a deck's menu, a deck's window shows or hides its
// information, a TAPE label selects its deck).
#pragma once

#include "mixer/mixer_panel.h"
#include "rack/control.h"
#include "wave/wave_commands.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kWaveControls[] = {
    {.command = kRecord, .x = 463, .y = 119, .width = 26, .height = 27, .up = 171, .down = 172, .action = ToggleRecord},
    {.command = kWaveStop, .x = 489, .y = 119, .width = 24, .height = 27, .up = 173, .down = 174, .action = StopWave},
    {.command = kWavePlay, .x = 513, .y = 119, .width = 47, .height = 27, .up = 175, .down = 176, .action = WavePlayCommand},
    {.command = kWaveRewind, .x = 463, .y = 96, .width = 25, .height = 18, .up = 177, .down = 178, .step = RewindStep},
    {.command = kWaveForward, .x = 488, .y = 96, .width = 24, .height = 18, .up = 179, .down = 180, .step = ForwardStep},
    {.command = kWaveVolumeDown, .x = 512, .y = 96, .width = 23, .height = 18, .up = 181, .down = 182, .step = WaveVolumeDownStep},
    {.command = kWaveVolumeUp, .x = 535, .y = 96, .width = 25, .height = 18, .up = 183, .down = 184, .step = WaveVolumeUpStep},
    {.command = kDeckSelector, .x = 463, .y = 67, .width = 18, .height = 15, .up = 113, .down = 114, .action = SelectWaveDeckCommand},
    {.command = kRecordInput, .x = 463, .y = 45, .width = 18, .height = 15, .up = 113, .down = 114, .action = ShowRecordInputDialog},
    {.command = kSyncRecord, .x = 463, .y = 13, .width = 97, .height = 27, .up = 253, .down = 254, .action = SyncRecord},
    {.command = kTape1Menu, .x = 230, .y = 23, .width = 23, .height = 17, .action = ShowDeckMenu, .clickArea = true},
    {.command = kTape2Menu, .x = 276, .y = 23, .width = 23, .height = 17, .action = ShowDeckMenu, .clickArea = true},
    {.command = kTape1Display, .x = 132, .y = 58, .width = 126, .height = 43, .action = ToggleDeckInfo, .clickArea = true},
    {.command = kTape2Display, .x = 271, .y = 58, .width = 126, .height = 43, .action = ToggleDeckInfo, .clickArea = true},
    {.command = kTape1Label, .x = 88, .y = 117, .width = 33, .height = 15, .action = SelectWaveDeckCommand, .clickArea = true},
    {.command = kTape2Label, .x = 408, .y = 117, .width = 33, .height = 15, .action = SelectWaveDeckCommand, .clickArea = true},
};
// clang-format on
