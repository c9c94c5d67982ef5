// SPDX-License-Identifier: GPL-3.0-or-later
// A file dropped on the wave panel opens on the deck whose door it lands on;
// elsewhere on the panel (the badge, the transport keys) on the deck the
// transport acts on.
#include "wave/deck_geometry.h"
#include "wave/wave_commands.h"

WaveDeck& WaveDeckAt(int x, int y) {
  if (DeckRectContains(kTape1Door, x, y)) {
    return Wave.tape1;
  }
  if (DeckRectContains(kTape2Door, x, y)) {
    return Wave.tape2;
  }
  return ActingDeck();
}

void DropOnWavePanel(int x, int y, const std::string& path) { OpenWaveDeckFile(WaveDeckAt(x, y), path); }
