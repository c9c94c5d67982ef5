// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/shell_state.h"

#include "shell/player_calls.h"

// Defines the shared shell record and resets it with the player calls.
ShellState Shell;

void ResetShell() {
  Shell = ShellState{};
  Players = RealPlayerCalls();
}
