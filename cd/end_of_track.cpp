// SPDX-License-Identifier: GPL-3.0-or-later
// What the end of a play means for the order: the same entry again, the next
// one, or rest at the first. And what a play that failed leaves behind.
#include <cstdio>
#include <cstring>

#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "cd/play_order.h"
#include "platform/core/messages.h"
#include "platform/mci/mci.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"

void CdEndOfTrack() {
  // A play that ended as the disc left the drive has nothing to move on to.
  if (!Cd.discReady) {
    return;
  }
  if (Cd.repeatMode != 1) {
    ++Cd.orderIndex;
    if (CurrentTrack() == -1) {
      Cd.orderIndex = 0;
      if (Cd.repeatMode == 0) {
        if (OrderLength(Cd.currentOrder) > 0) {
          char command[48];
          std::snprintf(command, sizeof command, "seek cdaudio to %d", Cd.currentOrder[0]);
          SendCdCommand(command);
        }
        DrawPlayState();
        DrawTrackGrid();
        ShowPosition();
        return;
      }
    }
  }
  SendMessage(Rack.mainWindow, WM_COMMAND, kCdPlay, 0);
}

void CdPlayFailed() {
  if (!Cd.discReady) {
    return;
  }
  Cd.paused = 0;
  char present[80] = "";
  mciSendString("status cdaudio media present", present, sizeof present, nullptr);
  // The tray opened or the disc went: the look for a disc takes it from here.
  if (CdModeIs("open") || std::strcmp(present, "true") != 0) {
    ForgetDisc();
    return;
  }
  DrawPlayState();
  ShowPosition();
  DrawTrackGrid();
  MessageBox(Rack.mainWindow, "The CD could not be read. Play has stopped.", nullptr, MB_OK | MB_ICONWARNING);
}
