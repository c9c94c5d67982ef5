// SPDX-License-Identifier: GPL-3.0-or-later
// The four forms of the enhancement button and what they share: the
// dialogs, the buttons and the levels they stand for, centring.
#pragma once

#include <cstdint>

#include "platform/core/types.h"

constexpr unsigned kSurroundDialog = 266;  // "Surround Sound Selection": surround, KSound four levels
constexpr unsigned kThreeDDialog = 273;    // "3D Sound Select": 3D, KSound switch
constexpr unsigned kTurnOnBox = 1055;

// The radio buttons 1032..1035 and the level (the surround mode, or the
// KSound byte) each one stands for.
struct LevelButton {
  unsigned id;
  int level;
};
constexpr unsigned kFirstLevelButton = 1032;
constexpr unsigned kLastLevelButton = 1035;
constexpr LevelButton kLevelButtons[] = {{1035, 0}, {1032, 1}, {1033, 2}, {1034, 3}};

// The button of a level, 0 for a level that has none.
unsigned ButtonOfLevel(int level);
// The level of a button 1032..1035, -1 for another control.
int LevelOfButton(unsigned id);
// What every form does when it opens: centre, and read the port base.
void OpenForm(WindowHandle dialog);

// A form on dialog 273: its check box shows whether [section] key is "ON";
// OK stores the box there as "ON" or "OFF" and then calls turn with it.
// Cancel and the close box change nothing.
struct SwitchForm {
  const char* section;
  const char* key;
  void (*turn)(bool on);
};
std::intptr_t RunSwitchForm(const SwitchForm& form, WindowHandle dialog, unsigned message, WParam wParam);

std::intptr_t SurroundForm(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
std::intptr_t ThreeDForm(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
std::intptr_t KSoundLevelForm(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
std::intptr_t KSoundSwitchForm(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam);
