// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/wave_deck.h"

#include "wave/deck_geometry.h"

namespace {

// Builds the state for both program start and reset, so the two cannot differ; fields not named
// here take the defaults from their struct definitions.
WaveState StartState() {
  WaveState start{};
  start.tape1 = WaveDeck{.deckNumber = 1,
                         .path = {},
                         .alias = "tape1",
                         .window = kTape1Window,
                         .progressBar = kTape1Bar,
                         .state = Stopped};
  start.tape2 = WaveDeck{.deckNumber = 2,
                         .path = {},
                         .alias = "tape2",
                         .window = kTape2Window,
                         .progressBar = kTape2Bar,
                         .state = Stopped};
  start.SelectedWaveDeck = 1;
  return start;
}

}  // namespace

WaveState Wave = StartState();

// Assigns memory only, closing no device and stopping no timer; the once-a-run notice flags and
// the Attribute choice start over too.
void ResetWaveDecks() { Wave = StartState(); }
