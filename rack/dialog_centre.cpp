// SPDX-License-Identifier: GPL-3.0-or-later
#include "rack/dialog_centre.h"

#include "platform/window/window.h"

// Centres a dialog by halving the screen space it leaves free: 800 across with a 300 wide dialog
// gives x = 250.
void CentreDialogOnScreen(WindowHandle dialog) {
  Rect r{};
  GetWindowRect(dialog, &r);
  const int x = (GetSystemMetrics(SM_CXSCREEN) - (r.right - r.left)) / 2;
  const int y = (GetSystemMetrics(SM_CYSCREEN) - (r.bottom - r.top)) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}
