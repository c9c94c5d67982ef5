// SPDX-License-Identifier: GPL-3.0-or-later
// Play, Stop, Pause, Eject, previous and next entry. Each play covers one
// entry of the order in force, to its track's end, and asks for the notice
// that moves the order on.
#include <cstdio>
#include <string>
#include <string_view>

#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "cd/play_order.h"
#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/window/message_box.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"

namespace {

// The whole entry from its track's start.
void PlayWholeTrack(int track) {
  const TrackEnd end = PlayEndOf(QueryTrackLength(track));
  char command[96];
  std::snprintf(command, sizeof command, "play cdaudio from %d:0:0 to %d:%d:%d notify", track, track, end.minutes,
                end.seconds);
  SendCdCommand(command, true);
}

void SeekToTrack(int track) {
  char command[48];
  std::snprintf(command, sizeof command, "seek cdaudio to %d", track);
  SendCdCommand(command);
}

// Stop's work: the player rests at the first entry of the order in force.
void StopAtFirstEntry() {
  Cd.paused = 0;
  SendCdCommand("stop cdaudio");
  DrawPlayState();
  if (OrderLength(Cd.currentOrder) > 0) {
    SeekToTrack(Cd.currentOrder[0]);
  }
  Cd.orderIndex = 0;
  ShowPosition();
  DrawTrackGrid();
}

// Previous and Next: the new entry plays at once while the disc plays, else the player waits there.
void GoToEntry(int index) {
  Cd.orderIndex = index;
  const int track = CurrentTrack();
  if (CdModeIs("playing")) {
    PlayWholeTrack(track);
  } else {
    SeekToTrack(track);
  }
  ShowPosition();
  DrawPlayState();
  DrawTrackGrid();
}

}  // namespace

LResult CdPlay(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    // The fixed text, and below it why the device did not open, when it said.
    std::string text = "Audio CD not ready or not present.";
    if (Cd.notReadyDetail[0] != '\0') text += std::string("\n\n") + Cd.notReadyDetail;
    MessageBox(Rack.mainWindow, text.c_str(), nullptr, MB_OK);
    return 0;
  }
  if (CdModeIs("playing")) {
    return 0;
  }
  const int track = CurrentTrack();
  // A data track would end at once, and a repeat would spin on it.
  if (track < 1 || track > kMaxTracks || Cd.dataTrack[track]) {
    return 0;
  }
  if (Cd.paused) {
    Cd.paused = 0;
    const TrackEnd end = PlayEndOf(QueryTrackLength(track));
    char command[80];
    std::snprintf(command, sizeof command, "play cdaudio to %d:%d:%d notify", track, end.minutes, end.seconds);
    SendCdCommand(command, true);
  } else {
    PlayWholeTrack(track);
  }
  DrawPlayState();
  DrawTrackGrid();
  return 0;
}

LResult CdStop(WindowHandle, unsigned, WParam, LParam) {
  if (Cd.discReady) {
    StopAtFirstEntry();
  }
  return 0;
}

LResult CdPause(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    return 0;
  }
  if (CdModeIs("playing")) {
    SendCdCommand("pause cdaudio");
    Cd.paused = 1;
    DrawPlayState();
    DrawTrackGrid();
  } else if (Cd.paused) {
    PostMessage(Rack.mainWindow, WM_COMMAND, kCdPlay, 0);
  }
  return 0;
}

LResult CdEject(WindowHandle, unsigned, WParam, LParam) {
  Cd.paused = 0;
  if (Cd.discReady) {
    StopAtFirstEntry();
  }
  char canEject[80] = "";
  mciSendString("capability cdaudio can eject", canEject, sizeof canEject, nullptr);
  if (std::string_view(canEject) != "true") {
    MessageBox(Rack.mainWindow, "The CD audio device can not eject the media.", nullptr, MB_OK);
    return 0;
  }
  if (!CdModeIs("open")) {
    SendCdCommand("set cdaudio door open");
    ForgetDisc();
  } else {
    // The disc comes back through the tick's look for a disc.
    SendCdCommand("set cdaudio door closed");
  }
  return 0;
}

LResult CdPrevious(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    return 0;
  }
  Cd.paused = 0;
  const int n = OrderLength(Cd.currentOrder);
  if (n == 0) {
    return 0;
  }
  // From the first entry the order wraps to its last, however long it is.
  GoToEntry(Cd.orderIndex <= 0 || Cd.orderIndex > n ? n - 1 : Cd.orderIndex - 1);
  return 0;
}

LResult CdNext(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    return 0;
  }
  Cd.paused = 0;
  const int n = OrderLength(Cd.currentOrder);
  if (n == 0) {
    return 0;
  }
  GoToEntry(Cd.orderIndex + 1 >= n || Cd.orderIndex < 0 ? 0 : Cd.orderIndex + 1);
  return 0;
}
