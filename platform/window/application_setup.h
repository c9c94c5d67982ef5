// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the window system before the window system starts:
// the command-line options meant for Qt, and the name of the program's desktop
// entry, by which the desktop (a Wayland compositor's app id, the X window
// class) matches the rack to its launcher and icon.
//
// Thread: the main thread, before the first call into the window system.
#pragma once

#include <string>
#include <vector>

struct ApplicationSetup {
  // Qt's own options with their values, in order: {"-platform", "wayland"}.
  std::vector<std::string> toolkitArguments;
  // The desktop entry's file name without ".desktop"; empty: Qt's default.
  std::string desktopEntry;
};

// False when the window system has already started: the setup came too late
// and nothing of it is used.
bool SetUpApplication(const ApplicationSetup& setup);
