// SPDX-License-Identifier: GPL-3.0-or-later
// The CD panel's controls, y from the panel's top: fourteen buttons. Bitmaps 113/114
// are the one small key face the track, search and volume keys share.
#pragma once

#include "cd/cd_player.h"
#include "mixer/mixer_panel.h"
#include "rack/control.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kCdControls[] = {
    {.command = kCdPlay, .x = 497, .y = 105, .width = 52, .height = 23, .up = 102, .down = 103, .action = CdPlay, .name = "CD play", .help = "Plays the disc from the current track"},
    {.command = kCdStop, .x = 393, .y = 105, .width = 52, .height = 23, .up = 104, .down = 105, .action = CdStop, .name = "CD stop", .help = "Stops the disc"},
    {.command = kCdPause, .x = 445, .y = 105, .width = 52, .height = 23, .up = 106, .down = 107, .action = CdPause, .name = "CD pause", .help = "Pauses the disc, or goes on"},
    {.command = kCdEject, .x = 341, .y = 105, .width = 52, .height = 23, .up = 108, .down = 109, .action = CdEject, .name = "CD eject", .help = "Opens the tray, or closes it and reads the disc"},
    {.command = kCdPrevious, .x = 352, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .action = CdPrevious, .name = "CD previous track", .help = "Goes to the previous track"},
    {.command = kCdNext, .x = 386, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .action = CdNext, .name = "CD next track", .help = "Goes to the next track"},
    {.command = kCdRewind, .x = 420, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdRewindStep, .name = "CD rewind", .help = "Searches back while held"},
    {.command = kCdForward, .x = 454, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdForwardStep, .name = "CD fast forward", .help = "Searches forward while held"},
    {.command = kCdVolumeDown, .x = 488, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdVolumeDownStep, .name = "CD volume down", .help = "Lowers the CD channel's level while held"},
    {.command = kCdVolumeUp, .x = 522, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdVolumeUpStep, .name = "CD volume up", .help = "Raises the CD channel's level while held"},
    {.command = kCdEdit, .x = 89, .y = 105, .width = 52, .height = 23, .up = 130, .down = 131, .action = CdEditProgram, .name = "CD edit", .help = "Opens the editor of the disc's program and titles"},
    {.command = kCdProgram, .x = 141, .y = 105, .width = 52, .height = 23, .up = 132, .down = 133, .action = CdProgramMode, .name = "CD program", .help = "Plays the program list, or the disc in its order again", .latched = [] { return Cd.playMode == 2; }},
    // Its faces are numbered the other way round from its neighbours'.
    {.command = kCdRandom, .x = 193, .y = 105, .width = 52, .height = 23, .up = 135, .down = 134, .action = CdRandomMode, .name = "CD random", .help = "Plays the tracks in a random order, or in their order again", .latched = [] { return Cd.playMode == 1; }},
    {.command = kCdRepeat, .x = 245, .y = 105, .width = 52, .height = 23, .up = 136, .down = 137, .action = CdRepeatMode, .name = "CD repeat", .help = "Steps through repeat off, repeat one track and repeat all", .latched = [] { return Cd.repeatMode != 0; }},
};
// clang-format on
