// SPDX-License-Identifier: GPL-3.0-or-later
// Message boxes: a text, a caption, a set of buttons and an icon, modal over
// the owner; the program's queue keeps being dispatched while one is open
// (timers and notices go on).
//
// With a UiDriver installed (ui_driver.h) the driver answers and nothing is shown.
//
// Thread: UI thread only.
// Ownership: text and caption are the caller's and only read.
#pragma once

#include "platform/window/controls.h"
#include "platform/window/window.h"

enum : unsigned {
  MB_OK = 0x0000,
  MB_OKCANCEL = 0x0001,
  MB_ABORTRETRYIGNORE = 0x0002,
  MB_YESNOCANCEL = 0x0003,
  MB_YESNO = 0x0004,
  MB_RETRYCANCEL = 0x0005,
  MB_TYPEMASK = 0x000F,

  MB_ICONHAND = 0x0010,
  MB_ICONERROR = MB_ICONHAND,
  MB_ICONSTOP = MB_ICONHAND,
  MB_ICONQUESTION = 0x0020,
  MB_ICONEXCLAMATION = 0x0030,
  MB_ICONWARNING = MB_ICONEXCLAMATION,
  MB_ICONASTERISK = 0x0040,
  MB_ICONINFORMATION = MB_ICONASTERISK,
  MB_ICONMASK = 0x00F0,

  MB_DEFBUTTON1 = 0x0000,
  MB_DEFBUTTON2 = 0x0100,
  MB_DEFBUTTON3 = 0x0200,
  MB_DEFMASK = 0x0F00,
};

// The caption shown for a null caption.
constexpr const char kDefaultMessageBoxCaption[] = "Error";

// Shows the text (UTF-8, as written; line breaks kept) and returns the button
// pressed: IDOK, IDCANCEL, IDYES, IDNO, IDABORT, IDRETRY or IDIGNORE. Escape
// and the close box answer IDCANCEL where there is a Cancel button, IDOK for a
// lone OK button; a Yes/No box can only be answered with its buttons. An owner
// that is not a window gives a box owned by no window. 0 when no box could be
// shown. While the session ends (close_signals.h) no box shows: the answer is
// at once what Escape would give, 0 for a box without one.
int MessageBox(WindowHandle owner, const char* text, const char* caption, unsigned flags);
