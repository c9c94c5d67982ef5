// SPDX-License-Identifier: GPL-3.0-or-later
// How a fader level becomes the gain the engine applies.
//
// The taper is linear in decibels, as the volume registers of sound cards
// are: the maximum is unity (0 dB), each 1/16 of the range (one step of the
// mixer panel) is 3 dB less, so the lowest level above zero is about -48 dB,
// and level 0 is silence. A level above the maximum counts as the maximum.
//
// Thread: any.
#pragma once

#include <cstdint>

inline constexpr double kTaperRangeDb = 48.0;

// 0 for level 0 or maximum 0; otherwise 10^(dB / 20), dB = -48 * (1 - level / maximum).
float LevelToGain(std::uint32_t level, std::uint32_t maximum);
