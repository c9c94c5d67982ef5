// SPDX-License-Identifier: GPL-3.0-or-later
// The CD player's one record.
#include "cd/cd_player.h"

#include "cd/cd_text_suggestions.h"

CdPlayer Cd = {.currentOrder = Cd.normalOrder};

void ResetCdPlayer() {
  Cd = CdPlayer{};
  ForgetCdTextSuggestions();
  Cd.currentOrder = Cd.normalOrder;
}
