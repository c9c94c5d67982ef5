// SPDX-License-Identifier: GPL-3.0-or-later
// The level arithmetic of the panel: steps, lit segments, the balance
// marker's place. Pure functions of a channel record; nothing is written or drawn.
#pragma once

#include <cstdint>

#include "mixer/mixer_state.h"

constexpr std::uint32_t kMonoRightLevel = 4096;

// The panel knows mono and stereo: a line without channels counts as mono,
// one with more than two as stereo (its first channel left, the others right).
std::uint32_t PanelChannelCount(std::uint32_t lineChannels);

// One of stepCount steps of the range; at least 1 while the range is not
// empty, so the buttons still move a control of fewer levels than steps.
std::uint32_t LevelStep(std::uint32_t minimum, std::uint32_t maximum, std::uint32_t stepCount);

// Lit segments of a bar at level v, for the bounds' minimum m and step s.
int LitSegmentCount(std::uint32_t v, std::uint32_t m, std::uint32_t s);

// x of the one-pixel marker on the balance scale for this channel.
int BalanceMarkerX(const MixerChannel& ch);

// Each returns false when nothing changed and nothing is to be written.
bool StepLevels(MixerChannel& ch, StepDirection direction);
bool StepBalanceLeftLevels(MixerChannel& ch);
bool StepBalanceRightLevels(MixerChannel& ch);
