// SPDX-License-Identifier: GPL-3.0-or-later
// The button lists of the panels and the panel switches.
#include "shell/rack_layout.h"

#include <iterator>
#include <span>

#include "enhancement/enhancement.h"
#include "mixer/mixer_panel.h"
#include "platform/media/sequencer_synth_pool.h"
#include "platform/window/window.h"
#include "shell/rack_controls.h"
#include "shell/rack_panels.h"

namespace {

// Room for the windows of the longest table; each panel uses its first rows.
consteval std::size_t MostControls() {
  std::size_t most = 0;
  for (const PanelParts& parts : kRackPanelParts) {
    most = parts.controls.size() > most ? parts.controls.size() : most;
  }
  return most;
}
PanelArray<WindowHandle[MostControls()]> handles = {};

// The enhancement key is the mixer list's last row, so without an effect
// stage the list simply ends one row earlier.
consteval bool EnhancementKeyComesLast() {
  bool seen = false;
  for (const Control& row : kMixerControls) {
    if (seen && !row.enhancementOnly) {
      return false;
    }
    seen = seen || row.enhancementOnly;
  }
  return true;
}
static_assert(EnhancementKeyComesLast());

// A row that gets a window: a button, and the enhancement key only with an effect stage.
bool HasWindow(const Control& row) {
  return !row.clickArea && (!row.enhancementOnly || Enhancement.EnhancementPresent);
}

WindowHandle CreateButton(const Control& row, int top) {
  return CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, row.x, top + row.y, row.width,
                        row.height, Rack.mainWindow, row.command, nullptr);
}

// The window of the list's first button, which tells whether the list exists.
WindowHandle FirstWindow(PlacementList list) {
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (HasWindow(list.rows[i])) {
      return list.handles[i];
    }
  }
  return nullptr;
}

bool CreateList(PlacementList list, int top) {
  if (FirstWindow(list) != nullptr) {
    return true;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (!HasWindow(list.rows[i])) {
      continue;
    }
    list.handles[i] = CreateButton(list.rows[i], top);
    if (list.handles[i] == nullptr) {
      return false;
    }
  }
  return true;
}

void DestroyList(PlacementList list) {
  if (FirstWindow(list) == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.handles[i] != nullptr) {
      DestroyWindow(list.handles[i]);
      list.handles[i] = nullptr;
    }
  }
}

void MoveList(PlacementList list, int top) {
  if (FirstWindow(list) == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.handles[i] != nullptr) {
      const Control& row = list.rows[i];
      SetWindowPos(list.handles[i], nullptr, row.x, top + row.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    }
  }
}

// Steps 1 to 3 of a re-arrangement for one list; false when it had to be
// created and could not be.
bool FollowSwitch(PlacementList list) {
  if (!PanelShown(list.panel)) {
    DestroyList(list);
    return true;
  }
  if (FirstWindow(list) != nullptr) {
    MoveList(list, PanelTop(list.panel));
    return true;
  }
  return CreateList(list, PanelTop(list.panel));
}

bool CreateShownList(PlacementList list) { return !PanelShown(list.panel) || CreateList(list, PanelTop(list.panel)); }

// The switched panel's row; an id that is no panel's switch counts as the
// lowest switched panel's.
const RackPanelRow& SwitchedPanel(unsigned command) {
  const RackPanelRow* lowest = nullptr;
  for (const RackPanelRow& row : kRackPanels) {
    if (HasSwitch(row.panel)) {
      if (row.switchCommand == command) {
        return row;
      }
      lowest = &row;
    }
  }
  return *lowest;
}

}  // namespace

PlacementList Placements(RackPanel panel) { return {panel, PartsOf(panel).controls, handles[panel]}; }
WindowHandle CloseButton() { return handles[RackPanel::Footer][0]; }

void ForgetButtons() {
  for (const PanelParts& parts : kRackPanelParts) {
    PlacementList list = Placements(parts.panel);
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
      list.handles[i] = nullptr;
    }
  }
}

int CreateAllButtons() {
  // Top to bottom: the minimise key and the mixer's list, the decks, the close key.
  for (const PanelParts& parts : kRackPanelParts) {
    if (!CreateShownList(Placements(parts.panel)) && parts.buttonsRequired) {
      return 0;
    }
  }
  return 1;
}

int RearrangeButtons() {
  // The top panel stays where it is; each one below follows the switches.
  for (const PanelParts& parts : std::span(kRackPanelParts).subspan(1)) {
    if (!FollowSwitch(Placements(parts.panel)) && parts.buttonsRequired) {
      return 0;
    }
  }
  return 1;
}

LResult PanelSwitch(WindowHandle, unsigned, WParam wParam, LParam) {
  const RackPanelRow& row = SwitchedPanel(LowWord(wParam));
  Rack.shown[row.panel] = !Rack.shown[row.panel];
  if (!Rack.shown[row.panel]) {
    SendMessage(Rack.mainWindow, WM_COMMAND, row.stopCommand, 0);
  } else if (row.panel == RackPanel::Midi) {
    // The deck is in use again: its synthesizer is made ready before a file opens.
    PrepareSequencerSynth();
  }
  ComputePanelTops();
  SetWindowPos(Rack.mainWindow, nullptr, 0, 0, kRackWidth, RackHeight() + 2, SWP_NOZORDER | SWP_NOMOVE);
  RearrangeButtons();
  DrawRackLamps();
  return 0;
}
