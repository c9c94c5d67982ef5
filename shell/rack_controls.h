// SPDX-License-Identifier: GPL-3.0-or-later
// Every panel's control table, in the rack's order, and what is derived from
// them: the lookups of the button faces, the held-button steps, the click
// areas and the commands of the controls.
#pragma once

#include <span>

#include "rack/control.h"
#include "rack/rack_state.h"
#include "shell/rack_panels.h"

// No id is carried by two controls.
consteval bool CommandsAreUnique() {
  for (std::size_t a = 0; a < std::size(kRackPanelParts); ++a) {
    for (std::size_t i = 0; i < kRackPanelParts[a].controls.size(); ++i) {
      for (std::size_t b = a; b < std::size(kRackPanelParts); ++b) {
        for (std::size_t j = (a == b ? i + 1 : 0); j < kRackPanelParts[b].controls.size(); ++j) {
          if (kRackPanelParts[a].controls[i].command == kRackPanelParts[b].controls[j].command) {
            return false;
          }
        }
      }
    }
  }
  return true;
}
static_assert(CommandsAreUnique());

// The row of the control that carries the command, or nullptr.
const Control* FindControl(unsigned commandId);
// A button's row, or nullptr (click areas are no buttons).
const Control* FindButton(unsigned commandId);
// The command of a control's click, or nullptr for a held button and for an
// id no control carries.
WindowProcedure ControlAction(unsigned commandId);
// A held button's step, or nullptr when the id is no held button.
WindowProcedure HeldStep(unsigned commandId);
