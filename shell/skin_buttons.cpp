// SPDX-License-Identifier: GPL-3.0-or-later
// Button faces, press tracking, the held-button repeat and the click areas.
#include "shell/skin_buttons.h"

#include "platform/window/gdi.h"
#include "rack/rack_state.h"
#include "shell/rack_controls.h"
#include "wave/wave_commands.h"

// Draws button faces from the control tables and uses the same draw notices to learn which
// repeatable button is held. DrawSkinButton hands the item's action and state to TrackPress, which
// keeps Shell.HeldButton; RunHeldRepeat then sends the recorded command to its step procedure.
// HitClickRegion stands apart from this and matches a point against the click areas of the shown
// panels.
bool IsRepeatableButton(unsigned commandId) { return HeldStep(commandId) != nullptr; }

void TrackPress(unsigned commandId, unsigned itemAction, unsigned itemState) {
  // A full redraw tells nothing about a press or release, so it must not end a hold.
  if (itemAction == ODA_DRAWENTIRE) {
    return;
  }
  HeldButtonRecord& held = Shell.HeldButton;
  if (IsRepeatableButton(commandId) && itemAction == ODA_SELECT && (itemState & ODS_SELECTED) != 0) {
    held.active = 1;
    held.command = commandId;
    return;
  }
  // Any other action, even one from a different button, ends the hold.
  held.active = 0;
}

void RunHeldRepeat() {
  const unsigned command = Shell.HeldButton.command;
  if (WindowProcedure step = HeldStep(command); step != nullptr) {
    step(Rack.mainWindow, WM_COMMAND, command, 0);
  }
}

LResult DrawSkinButton(WindowHandle, unsigned, WParam wParam, LParam lParam) {
  const auto* item = reinterpret_cast<const DrawItem*>(lParam);
  const unsigned commandId = static_cast<unsigned>(wParam);
  const Control* button = FindButton(commandId);
  if (button == nullptr || item == nullptr) {
    return 1;
  }
  const bool down = item->itemAction == ODA_SELECT && (item->itemState & ODS_SELECTED) != 0;
  GdiHandle bitmap = LoadBitmap(down ? button->down : button->up);
  if (bitmap != nullptr) {
    GdiHandle previous = SelectObject(Rack.MemoryDC, bitmap);
    BitBlt(item->dc, 0, 0, button->width, button->height, Rack.MemoryDC, 0, 0, SRCCOPY);
    // The bitmap has to leave the memory DC before it is deleted, as GDI requires.
    SelectObject(Rack.MemoryDC, previous);
    DeleteObject(bitmap);
  }
  TrackPress(commandId, item->itemAction, item->itemState);
  if (Rack.shown[RackPanel::Wave]) {
    DrawRecordButton();
  }
  return 1;
}

unsigned HitClickRegion(int x, int y) {
  // Every area lies inside its own panel and shown panels do not overlap, so
  // the panels may be taken in any order.
  for (const PanelParts& panel : kRackPanelParts) {
    if (!PanelShown(panel.panel)) {
      continue;
    }
    const int top = PanelTop(panel.panel);
    for (const Control& r : panel.controls) {
      // Areas are stored relative to their panel's top: with top 100, r.y 10 and height 20, y hits
      // from 111 to 129.
      if (r.clickArea && r.x < x && x < r.x + r.width && top + r.y < y && y < top + r.y + r.height) {
        return r.command;
      }
    }
  }
  return 0;
}
