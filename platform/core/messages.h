// SPDX-License-Identifier: GPL-3.0-or-later
// Window message numbers and the codes that travel with them.
//
// The numbers are this platform's own; only their meaning follows the window
// system the program was designed for.
#pragma once

enum : unsigned {
  WM_NULL = 0x0000,
  WM_CREATE = 0x0001,
  WM_DESTROY = 0x0002,
  WM_MOVE = 0x0003,
  WM_SIZE = 0x0005,
  WM_SETFOCUS = 0x0007,
  WM_KILLFOCUS = 0x0008,
  WM_SETTEXT = 0x000C,
  WM_GETTEXT = 0x000D,
  WM_GETTEXTLENGTH = 0x000E,
  WM_PAINT = 0x000F,
  WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012,
  WM_DRAWITEM = 0x002B,
  WM_NCLBUTTONDOWN = 0x00A1,
  WM_KEYDOWN = 0x0100,
  WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102,
  WM_SYSKEYDOWN = 0x0104,
  WM_SYSKEYUP = 0x0105,
  WM_INITDIALOG = 0x0110,
  WM_COMMAND = 0x0111,
  WM_SYSCOMMAND = 0x0112,
  WM_TIMER = 0x0113,
  WM_MOUSEMOVE = 0x0200,
  WM_LBUTTONDOWN = 0x0201,
  WM_LBUTTONUP = 0x0202,
  WM_LBUTTONDBLCLK = 0x0203,
  // The right button, on a window's free spot only (never on an owner-drawn
  // button): lParam is the client point, as with the left button.
  WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205,
  // Files were dropped on a window that accepts them: wParam is the drop's
  // DropHandle (platform/window/drop_files.h), lParam 0.
  WM_DROPFILES = 0x0233,
  // A screen reader acts on a part of a framebuffer window
  // (platform/window/window_parts.h): wParam is the part's id; for a value,
  // lParam is the value.
  WM_PARTACTION = 0x0390,
  WM_PARTVALUE = 0x0391,
  WM_USER = 0x0400,
  // Completion notice of a media control command sent with "notify":
  // wParam is the notify code, the low 16 bits of lParam the device identifier.
  MM_MCINOTIFY = 0x03B9,
  // A mixer control changed: lParam is the control identifier.
  MM_MIXM_CONTROL_CHANGE = 0x03D1,
  // A mixer line changed: lParam is the line identifier.
  MM_MIXM_LINE_CHANGE = 0x03D0,
};

// Notify codes of MM_MCINOTIFY.
enum : unsigned {
  MCI_NOTIFY_SUCCESSFUL = 0x0001,
  MCI_NOTIFY_SUPERSEDED = 0x0002,
  MCI_NOTIFY_ABORTED = 0x0004,
  MCI_NOTIFY_FAILURE = 0x0008,
};

// Hit-test code that makes a button press drag the window.
enum : unsigned { HTCAPTION = 2 };

// Virtual key codes used by the program.
enum : unsigned {
  VK_BACK = 0x08,
  VK_TAB = 0x09,
  VK_RETURN = 0x0D,
  VK_SHIFT = 0x10,
  VK_CONTROL = 0x11,
  VK_MENU = 0x12,
  VK_ESCAPE = 0x1B,
  VK_SPACE = 0x20,
  VK_LEFT = 0x25,
  VK_UP = 0x26,
  VK_RIGHT = 0x27,
  VK_DOWN = 0x28,
  VK_F1 = 0x70,
  VK_F4 = 0x73,
  VK_F10 = 0x79,
  VK_F11 = 0x7A,
  VK_F12 = 0x7B,
};
