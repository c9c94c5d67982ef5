// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/random_order.h"

#include <vector>

namespace {

// Past this many draws without a new track, the tracks still left go in in
// their order, so a generator that never names one cannot hold the player up.
constexpr int kDrawsPerPlace = 100000;

}  // namespace

int RandomDraws::Next() {
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state >> 16) & 0x7FFFu);
}

void BuildRandomOrder(int* order, int trackCount, const int* isData, RandomDraws& draws, void (*showDraw)(int v)) {
  std::vector<bool> placed(static_cast<std::size_t>(trackCount) + 1, false);
  int places = 0;
  for (int track = 1; track <= trackCount; ++track) {
    if (isData != nullptr && isData[track]) {
      placed[static_cast<std::size_t>(track)] = true;
    } else {
      ++places;
    }
  }
  int n = 0;
  while (n < places) {
    bool found = false;
    for (int attempt = 0; attempt < kDrawsPerPlace && !found; ++attempt) {
      const int r = draws.Next();
      const int v = static_cast<int>(r * (1.0 / 32767.0) * 999999.0);
      if (showDraw != nullptr) {
        showDraw(v);
      }
      const int k = v % 100;
      if (k < trackCount && !placed[static_cast<std::size_t>(k) + 1]) {
        placed[static_cast<std::size_t>(k) + 1] = true;
        order[n++] = k + 1;
        found = true;
      }
    }
    if (!found) {
      for (int track = 1; track <= trackCount; ++track) {
        if (!placed[static_cast<std::size_t>(track)]) {
          placed[static_cast<std::size_t>(track)] = true;
          order[n++] = track;
        }
      }
    }
  }
  order[n] = -1;
}
