// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_commands.h"

#include <cctype>
#include <climits>
#include <string>

#include "midi/midi_deck.h"
#include "platform/mci/mci.h"
#include "rack/rack_state.h"

// Builds the deck's MCI command strings from its alias and sends them. Commands return the
// device's code and ask for no reply. Queries parse the reply text and turn failure into 0.
unsigned SendMidiCommand(const char* verb, const char* rest, WindowHandle callback) {
  const std::string command = std::string(verb) + " " + Midi.alias + rest;
  return mciSendString(command.c_str(), nullptr, 0, callback);
}

unsigned SendMidiPlay() { return SendMidiCommand("play", " notify", Rack.mainWindow); }

int QueryMidiMilliseconds(const char* item) {
  char reply[50] = "";
  const std::string command = std::string("status ") + Midi.alias + " " + item;
  if (mciSendString(command.c_str(), reply, sizeof reply, nullptr) != 0) {
    return 0;
  }
  // A length past what an int holds (a song of absurd track lengths) stops at the largest.
  long long value = 0;
  // Stops at the first character that is no digit.
  for (const char* c = reply; std::isdigit(static_cast<unsigned char>(*c)); ++c) {
    value = value * 10 + (*c - '0');
    // Checked after each digit, so value never nears the limit of long long.
    if (value > INT_MAX) {
      return INT_MAX;
    }
  }
  return static_cast<int>(value);
}
