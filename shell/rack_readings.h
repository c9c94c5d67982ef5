// SPDX-License-Identifier: GPL-3.0-or-later
// What the rack's displays show, as a screen reader says it: the CD's track,
// time and title, each deck's file, format and position. Read from the
// players' records and their devices when asked, so it is always what the
// display would show now.
//
// Thread: UI thread.
#pragma once

#include <string>

std::string ReadCdDisplay();
std::string ReadTape1Display();
std::string ReadTape2Display();
std::string ReadMidiDisplay();
