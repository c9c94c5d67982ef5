// SPDX-License-Identifier: GPL-3.0-or-later
// The rack as screen readers, the keyboard and tooltips meet it: every
// control of the shown panels, named from its row of the control tables, the
// CD display read as text, and each mixer channel's level and balance as
// values to read and set (platform/window/window_parts.h).
//
// Thread: UI thread.
#pragma once

#include <string>
#include <vector>

#include "platform/window/window_parts.h"

// The parts that stand for no control have ids of their own, above every command.
constexpr unsigned kCdDisplayPart = 0x10000;
constexpr unsigned kChannelLevelPart = 0x10100;    // + the channel
constexpr unsigned kChannelBalancePart = 0x10200;  // + the channel

// From now on the main window's parts are the rack's.
void DescribeRackParts();

// What the main window's parts are now, in reading order: the panels from
// the top, each from left to right by its groups of controls (parts that
// stand over one another or touch), a group in lines from the top.
void ListRackParts(std::vector<WindowPart>* parts);
std::string ReadRackPart(unsigned id);
void ActivateRackPart(unsigned id);
// A level 0..16, a balance -16 (left) .. 16 (right), reached step by step.
void SetRackPartValue(unsigned id, int value);
