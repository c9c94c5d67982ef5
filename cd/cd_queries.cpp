// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/cd_queries.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/mci/mci.h"
#include "rack/rack_state.h"

namespace {

constexpr unsigned kReplySize = 80;

}  // namespace

// strtol gives 0 for text without digits and stops at the first character that is not one, so the
// colon after a field ends the number. The limits matter where long is wider than int.
int ReadNumber(const char* text) {
  const long value = std::strtol(text, nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

int NumberAt(const char* reply, int offset) {
  // The length is checked first, so a short or empty reply is never read past its end.
  if (offset < 0 || std::strlen(reply) <= static_cast<std::size_t>(offset)) {
    return 0;
  }
  return ReadNumber(reply + offset);
}

void QueryMode(char* reply, unsigned size) {
  // Cleared beforehand, so that a query that writes nothing leaves an empty string to compare.
  if (size > 0) {
    reply[0] = '\0';
  }
  mciSendString("status cdaudio mode", reply, size, nullptr);
}

bool CdModeIs(const char* mode) {
  char reply[kReplySize];
  QueryMode(reply, sizeof reply);
  return std::strcmp(reply, mode) == 0;
}

TrackLength QueryTrackLength(int track) {
  char command[64];
  std::snprintf(command, sizeof command, "status cdaudio length track %d", track);
  char reply[kReplySize] = "";
  mciSendString(command, reply, sizeof reply, nullptr);
  TrackLength length{NumberAt(reply, 0), NumberAt(reply, 3), NumberAt(reply, 6)};
  if (length.seconds == 0) {
    length.seconds = 59;
  }
  return length;
}

TrackEnd PlayEndOf(const TrackLength& length) {
  TrackEnd end{length.minutes, length.seconds};
  // A play to the whole second would cut off the track's last frames.
  if (length.frames > 0) {
    // A length of 3:59 and 10 frames ends at 4:00, the carry going into the minutes below; with 0
    // frames it stays 3:59.
    ++end.seconds;
  }
  if (end.seconds >= 60) {
    end.seconds -= 60;
    ++end.minutes;
  }
  return end;
}

DiscPosition QueryPosition(bool startPosition) {
  char reply[kReplySize] = "";
  mciSendString(startPosition ? "status cdaudio start position" : "status cdaudio position", reply, sizeof reply,
                nullptr);
  // Fields are two digits and a colon apart: "02:01:15:40" gives track 2, 1 minute, 15 seconds,
  // and the frames are dropped. An empty reply gives zeros.
  return DiscPosition{NumberAt(reply, 0), NumberAt(reply, 3), NumberAt(reply, 6)};
}

void SendCdCommand(const char* command, bool notify) {
  mciSendString(command, nullptr, 0, notify ? Rack.mainWindow : nullptr);
}
