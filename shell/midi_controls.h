// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI panel's controls, y from the panel's top: seven buttons, then the two
// click areas (the note symbol opens the deck's menu, the display shows or
// hides the file's information).
#pragma once

#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "rack/control.h"
#include "shell/rack_readings.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kMidiControls[] = {
    {.command = kMidiStop, .x = 344, .y = 13, .width = 25, .height = 27, .up = 216, .down = 217, .action = MidiStop, .name = "MIDI stop", .help = "Stops the MIDI file"},
    {.command = kMidiPause, .x = 369, .y = 13, .width = 25, .height = 27, .up = 218, .down = 219, .action = MidiPause, .name = "MIDI pause", .help = "Pauses the MIDI file"},
    {.command = kMidiPlay, .x = 394, .y = 13, .width = 46, .height = 27, .up = 220, .down = 221, .action = MidiPlayCommand, .name = "MIDI play", .help = "Plays the MIDI file, or the next one of its playlist"},
    {.command = kMidiRewind, .x = 447, .y = 13, .width = 26, .height = 27, .up = 222, .down = 223, .step = MidiRewindStep, .name = "MIDI rewind", .help = "Winds the MIDI file back while held"},
    {.command = kMidiForward, .x = 473, .y = 13, .width = 27, .height = 27, .up = 224, .down = 225, .step = MidiForwardStep, .name = "MIDI fast forward", .help = "Winds the MIDI file on while held"},
    {.command = kMidiVolumeDown, .x = 507, .y = 13, .width = 26, .height = 27, .up = 226, .down = 227, .step = MidiVolumeDownStep, .name = "MIDI volume down", .help = "Lowers the MIDI channel's level while held"},
    {.command = kMidiVolumeUp, .x = 533, .y = 13, .width = 27, .height = 27, .up = 228, .down = 229, .step = MidiVolumeUpStep, .name = "MIDI volume up", .help = "Raises the MIDI channel's level while held"},
    {.command = kMidiMenu, .x = 317, .y = 13, .width = 27, .height = 27, .action = ShowMidiMenu, .clickArea = true, .name = "MIDI open", .help = "Opens the MIDI deck's menu: open, close, auto repeat, information, playlist"},
    {.command = kMidiDisplay, .x = 73, .y = 9, .width = 235, .height = 35, .action = ToggleMidiInfo, .clickArea = true, .name = "MIDI display", .help = "Shows the file's information or the keyboard picture", .reading = ReadMidiDisplay},
};
// clang-format on
