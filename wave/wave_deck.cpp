#include "wave/wave_deck.h"

namespace {

const WaveState kWaveStart = {
    .tape1 = {.deckNumber = 1,
              .path = "",
              .alias = "tape1",
              .window = {132, 58, 126, 43},
              .progressBar = {139, 111, 113, 3},
              .state = Stopped},
    .tape2 = {.deckNumber = 2,
              .path = "",
              .alias = "tape2",
              .window = {271, 58, 126, 43},
              .progressBar = {277, 111, 113, 3},
              .state = Stopped},
    .SelectedWaveDeck = 1,
};

}  // namespace

WaveState Wave = kWaveStart;

void ResetWaveDecks() { Wave = kWaveStart; }
