// SPDX-License-Identifier: GPL-3.0-or-later
// The footer's one control: the close key, 40 pixels above the footer's top,
// at the lower left of whichever panel is lowest; it moves with the footer.
#pragma once

#include "rack/control.h"
#include "shell/lifecycle.h"

// One row per line, as the table it is.
// clang-format off
inline constexpr Control kFooterControls[] = {
    {.command = kClose, .x = 16, .y = -40, .width = 50, .height = 31, .up = 110, .down = 111, .action = OnCloseRack, .name = "Power", .help = "Ends the program"},
};
// clang-format on
