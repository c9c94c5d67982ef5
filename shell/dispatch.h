// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's procedure and its two tables.
#pragma once

#include <vector>

#include "platform/core/types.h"

struct MessageRow {
  unsigned message;
  WindowProcedure handler;
};

struct CommandRow {
  unsigned commandId;
  WindowProcedure handler;
};

// The rows, for those who look the tables over (the tests among them). The
// command table is the menu commands followed by every control's command.
const MessageRow* MessageTableRows(int* count);
std::vector<CommandRow> CommandTableRows();

LResult WndProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
