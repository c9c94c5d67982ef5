// The main window's procedure and its two tables.
#pragma once

#include "platform/core/types.h"

struct MessageRow {
  unsigned message;
  WindowProcedure handler;
};

struct CommandRow {
  unsigned commandId;
  WindowProcedure handler;
};

// The rows, for those who look the tables over (the tests among them).
const MessageRow* MessageTableRows(int* count);
const CommandRow* CommandTableRows(int* count);

LResult WndProc(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
