// SPDX-License-Identifier: GPL-3.0-or-later
// The panels' buttons: created, moved and destroyed from each panel's
// control table as the panel switches change; and the switches themselves.
#pragma once

#include <span>

#include "platform/core/types.h"
#include "rack/control.h"
#include "rack/rack_state.h"

// One panel's buttons as the layout keeps them: the panel's table and, for
// each row, the button's window while it exists (click areas never have one,
// nor the enhancement key without an effect stage).
struct PlacementList {
  RackPanel panel;
  std::span<const Control> rows;
  WindowHandle* handles;
};

PlacementList Placements(RackPanel panel);
WindowHandle CloseButton();

// Start-up: every button of the shown panels; non-zero on success.
int CreateAllButtons();
// The buttons went with the main window: the lists hold no windows any more.
void ForgetButtons();
// After a panel switch; non-zero on success.
int RearrangeButtons();

// A panel's switch (5000 MIDI, 5001 wave, 5002 CD; rack/rack_panels.h).
LResult PanelSwitch(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// WM_PAINT.
LResult PaintRack(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
