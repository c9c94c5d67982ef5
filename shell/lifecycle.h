// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's life: creation, closing, destruction; start-up as a whole.
#pragma once

#include "platform/core/types.h"

LResult OnCreateRack(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult OnCloseRack(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // also 4999
LResult OnDestroyRack(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
LResult MinimiseRack(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 4998

struct LaunchFileSorting;

// The program from start to end, with the files named on its command line;
// returns the exit code.
int RackMain(const LaunchFileSorting& launch);
// Start-up up to the message loop; false when the program ends at once
// (another copy runs and has taken the files, or the window cannot be made).
bool StartRack();
bool StartRack(const LaunchFileSorting& launch);
// The message loop until WM_QUIT; returns its exit code.
int RunRackLoop();
// Shows the rack in front of the other windows (a later start, the desktop asked).
void BringRackToFront();
