// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/play_order.h"

// Counting stops at kPlayOrderSize - 1 even without a -1, and CurrentTrack relies on that bound to
// reject an index outside the entries.
int OrderLength(const int* order) {
  int n = 0;
  while (n < kPlayOrderSize - 1 && order[n] != -1) {
    ++n;
  }
  return n;
}

int CurrentTrack() {
  if (Cd.currentOrder == nullptr || Cd.orderIndex < 0 || Cd.orderIndex >= OrderLength(Cd.currentOrder)) {
    return -1;
  }
  return Cd.currentOrder[Cd.orderIndex];
}
