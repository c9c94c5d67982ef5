// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/deck_mci.h"

#include <climits>
#include <string>

#include "platform/mci/mci.h"
#include "rack/rack_state.h"

namespace {

// The reply buffer every deck query uses.
constexpr unsigned kReplySize = 50;

}  // namespace

void SendDeckCommand(const WaveDeck& deck, const char* verb, const char* rest) {
  // No blank is added before rest, so callers bring their own, as in " to start".
  const std::string command = std::string(verb) + " " + deck.alias + rest;
  mciSendString(command.c_str(), nullptr, 0, nullptr);
}

void PlayDeck(const WaveDeck& deck) {
  const std::string command = std::string("play ") + deck.alias + " notify";
  // With "notify", MCI posts a message to this window when the play ends.
  mciSendString(command.c_str(), nullptr, 0, Rack.mainWindow);
}

void SeekDeck(const WaveDeck& deck, long long targetMs) {
  SendDeckCommand(deck, "seek", (" to " + std::to_string(targetMs)).c_str());
}

// A reply of "44100 Hz" gives 44100 and "-5" gives 0, as the sign is no digit. Stopping as soon as
// the value passes INT_MAX also keeps long digit strings from overflowing the long long.
int ReadDecimalReply(const char* reply) {
  const char* c = reply;
  while (*c == ' ' || *c == '\t') {
    ++c;
  }
  long long value = 0;
  for (; *c >= '0' && *c <= '9'; ++c) {
    value = value * 10 + (*c - '0');
    if (value > INT_MAX) {
      return INT_MAX;
    }
  }
  return static_cast<int>(value);
}

int QueryDeckNumber(const WaveDeck& deck, const char* item) {
  char reply[kReplySize] = "";
  const std::string command = std::string("status ") + deck.alias + " " + item;
  if (mciSendString(command.c_str(), reply, sizeof reply, nullptr) != 0) {
    // Whatever a failed query left in the buffer is dropped, so callers cannot tell a failure from
    // a true 0.
    reply[0] = '\0';
  }
  return ReadDecimalReply(reply);
}
