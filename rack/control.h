// SPDX-License-Identifier: GPL-3.0-or-later
// One control of a rack panel: a button (an owner-drawn child window with an
// up and a down face) or a click area (a painted part of the panel that acts
// like a button without being a window). Each panel keeps one table of these
// rows; the placements, faces, command dispatch, held-repeat set and click
// areas are all read from it, and so are the skin generator's key wells,
// the screen reader's objects and the tooltips.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "rack/command_ids.h"

struct Control {
  CommandId command;
  int x, y, width, height;  // y from the panel's top
  unsigned up = 0;          // face bitmaps of a button; a click area has none
  unsigned down = 0;
  // A click's command. A held button has none: its click finds no command.
  WindowProcedure action = nullptr;
  // A held button's step, run once per timer tick while the button is down.
  WindowProcedure step = nullptr;
  bool clickArea = false;        // painted on the panel: no window, no faces
  bool enhancementOnly = false;  // made only when the card has an effect stage
  // What a person calls it and what it does, for screen readers and its
  // tooltip; "{channel}" stands for the mixer channel the key acts on.
  const char* name = nullptr;
  const char* help = nullptr;
  // A key that latches: whether it is on now.
  bool (*latched)() = nullptr;
  // One of a set the panel acts on: whether it is the one now.
  bool (*chosen)() = nullptr;
  // A display's reading, as a screen reader says it.
  std::string (*reading)() = nullptr;
};
