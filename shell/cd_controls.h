// The CD panel's controls, y from CdTop: fourteen buttons. Bitmaps 113/114
// are the one small key face the track, search and volume keys share.
#pragma once

#include "cd/cd_player.h"
#include "mixer/mixer_panel.h"
#include "rack/control.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kCdControls[] = {
    {.command = kCdPlay, .x = 497, .y = 105, .width = 52, .height = 23, .up = 102, .down = 103, .action = CdPlay},
    {.command = kCdStop, .x = 393, .y = 105, .width = 52, .height = 23, .up = 104, .down = 105, .action = CdStop},
    {.command = kCdPause, .x = 445, .y = 105, .width = 52, .height = 23, .up = 106, .down = 107, .action = CdPause},
    {.command = kCdEject, .x = 341, .y = 105, .width = 52, .height = 23, .up = 108, .down = 109, .action = CdEject},
    {.command = kCdPrevious, .x = 352, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .action = CdPrevious},
    {.command = kCdNext, .x = 386, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .action = CdNext},
    {.command = kCdRewind, .x = 420, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdRewindStep},
    {.command = kCdForward, .x = 454, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdForwardStep},
    {.command = kCdVolumeDown, .x = 488, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdVolumeDownStep},
    {.command = kCdVolumeUp, .x = 522, .y = 76, .width = 18, .height = 15, .up = 113, .down = 114, .step = CdVolumeUpStep},
    {.command = kCdEdit, .x = 89, .y = 105, .width = 52, .height = 23, .up = 130, .down = 131, .action = CdEditProgram},
    {.command = kCdProgram, .x = 141, .y = 105, .width = 52, .height = 23, .up = 132, .down = 133, .action = CdProgramMode},
    // Its faces are numbered the other way round from its neighbours'.
    {.command = kCdRandom, .x = 193, .y = 105, .width = 52, .height = 23, .up = 135, .down = 134, .action = CdRandomMode},
    {.command = kCdRepeat, .x = 245, .y = 105, .width = 52, .height = 23, .up = 136, .down = 137, .action = CdRepeatMode},
};
// clang-format on
