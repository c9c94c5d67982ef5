// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer panel's controls, y from the panel's top. The minimise key leads the
// table; the sound enhancement key comes last, made only when the card has an
// effect stage.
//
// This table, like the other panels' tables, is the one source of each
// control's facts: the program creates, draws and dispatches from it, and
// the skin generator prints the panel's key wells from it at compile time
// (so it is a header, and the generator never links the handlers).
#pragma once

#include "enhancement/enhancement.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"
#include "rack/control.h"
#include "rack/rack_state.h"
#include "shell/lifecycle.h"
#include "shell/rack_layout.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kMixerControls[] = {
    {.command = kMinimise, .x = 27, .y = 14, .width = 28, .height = 21, .up = 144, .down = 145, .action = MinimiseRack, .name = "Minimise", .help = "Puts the rack away to the task bar"},
    {.command = kCdPanelSwitch, .x = 351, .y = 56, .width = 19, .height = 19, .up = 150, .down = 151, .action = PanelSwitch, .name = "CD panel", .help = "Shows or hides the CD player", .latched = [] { return Rack.shown[RackPanel::Cd]; }},
    {.command = kMidiPanelSwitch, .x = 351, .y = 16, .width = 19, .height = 19, .up = 154, .down = 155, .action = PanelSwitch, .name = "MIDI panel", .help = "Shows or hides the MIDI deck", .latched = [] { return Rack.shown[RackPanel::Midi]; }},
    {.command = kWavePanelSwitch, .x = 351, .y = 36, .width = 19, .height = 19, .up = 152, .down = 153, .action = PanelSwitch, .name = "WAVE panel", .help = "Shows or hides the tape decks", .latched = [] { return Rack.shown[RackPanel::Wave]; }},
    {.command = kMute, .x = 351, .y = 76, .width = 19, .height = 19, .up = 164, .down = 165, .action = MuteCommand, .name = "{channel} mute", .help = "Mutes the selected mixer channel, or lets it sound again", .latched = [] { return Mixer.channels[Mixer.selectedChannel].muted == 1; }},
    {.command = kVolumeUp, .x = 430, .y = 14, .width = 50, .height = 25, .up = 156, .down = 160, .action = VolumeCommand, .name = "{channel} volume up", .help = "Raises the selected channel's level by one step"},
    {.command = kVolumeDown, .x = 430, .y = 51, .width = 50, .height = 25, .up = 157, .down = 161, .action = VolumeCommand, .name = "{channel} volume down", .help = "Lowers the selected channel's level by one step"},
    {.command = kBalanceLeft, .x = 404, .y = 18, .width = 26, .height = 54, .up = 158, .down = 162, .step = StepBalanceLeftCommand, .name = "{channel} balance left", .help = "Moves the selected channel's balance to the left while held"},
    {.command = kBalanceRight, .x = 480, .y = 18, .width = 26, .height = 54, .up = 159, .down = 163, .step = StepBalanceRightCommand, .name = "{channel} balance right", .help = "Moves the selected channel's balance to the right while held"},
    {.command = kPreviousChannel, .x = 430, .y = 81, .width = 25, .height = 18, .up = 167, .down = 168, .action = PreviousChannelCommand, .name = "Previous channel", .help = "Selects the mixer channel to the left"},
    {.command = kNextChannel, .x = 455, .y = 81, .width = 25, .height = 18, .up = 169, .down = 170, .action = NextChannelCommand, .name = "Next channel", .help = "Selects the mixer channel to the right"},
    {.command = kEnhancement, .x = 374, .y = 76, .width = 20, .height = 20, .up = 264, .down = 265, .action = ShowEnhancementDialog, .enhancementOnly = true, .name = "Sound enhancement", .help = "Opens the settings of the card's effect stage"},
};
// clang-format on
