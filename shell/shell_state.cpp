#include "shell/shell_state.h"

ShellState Shell;

void ResetShell() { Shell = ShellState{}; }
