// SPDX-License-Identifier: GPL-3.0-or-later
// Random, Program, Repeat and Edit. Switching a play mode stops the player;
// switching one on starts its order from the first entry.
#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/random_order.h"
#include "cd/title_editors.h"
#include "platform/core/messages.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"

namespace {

void Send(CommandId command) { SendMessage(Rack.mainWindow, WM_COMMAND, command, 0); }

// The digits run on the LED while the order is drawn.
void ShowDraw(int v) { DrawLed(v / 10000, v % 10000 / 100, v % 100); }

}  // namespace

LResult CdRandomMode(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    return 0;
  }
  Cd.playMode = Cd.playMode == 1 ? 0 : 1;
  DrawPlayMode();
  if (Cd.playMode == 0) {
    Cd.currentOrder = Cd.normalOrder;
    Send(kCdStop);
    return 0;
  }
  Send(kCdStop);
  // A new order at every switch-on.
  RandomDraws draws{GetTickCount()};
  BuildRandomOrder(Cd.randomOrder, Cd.trackCount, Cd.dataTrack, draws, ShowDraw);
  Cd.currentOrder = Cd.randomOrder;
  DrawLed(Cd.randomOrder[0], 0, 0);
  Send(kCdPlay);
  return 0;
}

LResult CdProgramMode(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    return 0;
  }
  if (Cd.programOrder[0] == -1) {
    MessageBox(Rack.mainWindow, "No program list. Please edit first.", "Message", MB_OK);
    PostMessage(Rack.mainWindow, WM_COMMAND, kCdEdit, 0);
    return 0;
  }
  Cd.playMode = Cd.playMode == 2 ? 0 : 2;
  DrawPlayMode();
  if (Cd.playMode == 2) {
    // Stop rewinds the order that was in force before the program takes over.
    Send(kCdStop);
    Cd.currentOrder = Cd.programOrder;
    DrawLed(Cd.programOrder[0], 0, 0);
    Send(kCdPlay);
  } else {
    Cd.currentOrder = Cd.normalOrder;
    Send(kCdStop);
  }
  return 0;
}

LResult CdRepeatMode(WindowHandle, unsigned, WParam, LParam) {
  Cd.repeatMode = (Cd.repeatMode + 1) % 3;
  DrawRepeatMode();
  return 0;
}

LResult CdEditProgram(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady) {
    return 0;
  }
  if (Cd.playMode == 2) {
    Send(kCdProgram);
  }
  RunProgramListEditor(Rack.mainWindow);
  return 0;
}
