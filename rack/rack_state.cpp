// SPDX-License-Identifier: GPL-3.0-or-later
#include "rack/rack_state.h"

// Holds the rack's one shared record and derives the panel tops and the client height from its
// switches.
RackState Rack;

void ResetRack() { Rack = RackState{}; }

void ComputePanelTops() {
  int y = 0;
  for (const RackPanelRow& row : kRackPanels) {
    Rack.top[row.panel] = y;
    // With only MIDI hidden, MIDI and Wave both get top 110.
    y += PanelShown(row.panel) ? row.height : 0;
  }
}

int RackHeight() {
  int height = 0;
  for (const RackPanelRow& row : kRackPanels) {
    height += PanelShown(row.panel) ? row.height : 0;
  }
  return height;
}
