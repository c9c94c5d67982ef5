// SPDX-License-Identifier: GPL-3.0-or-later
// The play orders: lists of track numbers ended by -1.
#pragma once

#include "cd/cd_player.h"

// The entries before the end marker (at most kPlayOrderSize - 1).
int OrderLength(const int* order);
// The track of the current entry of the order in force, or -1 when there is none.
int CurrentTrack();
