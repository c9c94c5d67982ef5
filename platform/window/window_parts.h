// SPDX-License-Identifier: GPL-3.0-or-later
// The parts of a framebuffer window that are no windows of their own: the
// keys, touch areas, displays and levels its pixels show. The program
// describes them; the platform makes them objects for screen readers (Qt's
// accessibility, which speaks AT-SPI on Linux), moves a keyboard focus
// through them and shows their tooltips.
//
// Keys (WM_KEYDOWN, WM_KEYUP) that reach DefWindowProc of a window with parts
// work them: Tab and Shift+Tab move the focus in the order of the list, the
// focus drawn as a thin outline only from the first Tab on; Space and Enter
// press the focused part (an owner-drawn button goes down while the key is
// held, as under the mouse); the arrow keys step a focused level; Escape takes
// the focus away. A screen reader's action or value arrives as WM_PARTACTION
// or WM_PARTVALUE, posted, so it too runs in the program's order; while a
// modal loop runs, neither is taken, as no click is.
//
// Thread: UI thread only. The platform calls the source's functions only from
// the program's own loop (GetMessage, DefWindowProc), never from inside Qt's
// event handlers.
#pragma once

#include <string>
#include <vector>

#include "platform/window/window.h"

enum class PartRole {
  PushButton,
  ToggleButton,  // a key that latches: its state is kPartChecked
  Text,          // a display: its reading is text
  Level,         // a value from minimum to maximum that can be read and set
};

enum : unsigned {
  kPartChecked = 1,   // a latched key; a level that is a recording source
  kPartSelected = 2,  // the one of a set that the panel acts on
  kPartDisabled = 4,
  kPartPressed = 8,  // set by the platform: the part's button shows its down face
};

struct WindowPart {
  // Unique within the window. A visible owner-drawn button child whose control
  // identifier is the part's id stands for the part: its pressed look is the
  // part's pressed state and Space presses it.
  unsigned id = 0;
  PartRole role = PartRole::PushButton;
  std::string name;         // what a person calls it: "CD play"
  std::string description;  // what it does
  std::string shortcut;     // the key that does the same ("F11"), or empty
  Rect rect;                // client coordinates
  unsigned states = 0;
  // It does something when pressed, and so takes the keyboard focus; a
  // display that only shows is read but skipped by Tab.
  bool actionable = true;
  int value = 0;  // a level's
  int minimum = 0;
  int maximum = 0;
};

struct WindowPartsSource {
  // The parts in reading order, the order Tab follows. Cheap: asked for at
  // every paint of the window and whenever the focus moves.
  void (*list)(std::vector<WindowPart>* parts);
  // A Text part's reading. It may ask devices, so it is asked for only while
  // a screen reader listens.
  std::string (*reading)(unsigned id);
  // What a click does on the part; a held key takes one step.
  void (*activate)(unsigned id);
  // A level part set to the value (within its bounds).
  void (*setValue)(unsigned id, int value);
};

// The window's parts come from the source from now on; nullptr: it has none.
// The source must outlive the window or be taken away first.
void SetWindowParts(WindowHandle window, const WindowPartsSource* source);

// The part that has the keyboard focus, 0 for none. There is a focus, and
// its outline shows, only from the first Tab until Escape.
unsigned FocusedPart(WindowHandle window);
