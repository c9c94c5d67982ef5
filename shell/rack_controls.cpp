// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rack_controls.h"

// The first match is the only one, as CommandsAreUnique holds at compile time. The row lies in a
// constant table, so the pointer stays valid.
const Control* FindControl(unsigned commandId) {
  for (const PanelParts& panel : kRackPanelParts) {
    for (const Control& row : panel.controls) {
      if (row.command == commandId) {
        return &row;
      }
    }
  }
  return nullptr;
}

const Control* FindButton(unsigned commandId) {
  const Control* row = FindControl(commandId);
  return row != nullptr && !row->clickArea ? row : nullptr;
}

// Looks through FindControl so that click areas, which FindButton refuses, give their action too.
WindowProcedure ControlAction(unsigned commandId) {
  const Control* row = FindControl(commandId);
  return row != nullptr ? row->action : nullptr;
}

WindowProcedure HeldStep(unsigned commandId) {
  const Control* row = FindButton(commandId);
  return row != nullptr ? row->step : nullptr;
}
