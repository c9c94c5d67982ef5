// The CD player's one record.
#include "cd/cd_player.h"

CdPlayer Cd = {.currentOrder = Cd.normalOrder};

void ResetCdPlayer() {
  Cd = CdPlayer{};
  Cd.currentOrder = Cd.normalOrder;
}
