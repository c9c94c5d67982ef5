// SPDX-License-Identifier: GPL-3.0-or-later
// The rack menu: a right click on a free spot of the rack (no button, no
// click area) opens menu 300 at the pointer: Devices..., About JOV300 Sound
// Utility, Quit. The left button keeps its meaning there (a drag).
#pragma once

#include "platform/core/types.h"

inline constexpr unsigned kRackMenuResource = 300;

LResult OnRightButtonUp(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// Shift+F10 (WM_SYSKEYDOWN VK_F10 with kKeyShiftDown).
void ShowRackMenuFromKeyboard(WindowHandle window);
// "About JOV300 Sound Utility" (command 131): the program's name, version and licence.
LResult ShowAboutBox(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
