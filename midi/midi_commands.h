// SPDX-License-Identifier: GPL-3.0-or-later
// The command strings the deck sends to its sequencer under the alias mymidi.
//
// Thread: UI thread.
#pragma once

#include "platform/core/types.h"

// Sends "<verb> mymidi<rest>" (rest starts with a blank or is empty); the
// device's code, 0 when it accepted the command.
unsigned SendMidiCommand(const char* verb, const char* rest = "", WindowHandle callback = nullptr);

// "play mymidi notify", the notice going to the main window.
unsigned SendMidiPlay();

// "status mymidi <item>" read as a decimal number of milliseconds: 0 when the
// reply holds no digits (or the query failed), at most the largest int.
int QueryMidiMilliseconds(const char* item);
