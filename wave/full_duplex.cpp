// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/full_duplex.h"

#include "rack/rack_state.h"
#include "wave/wave_deck.h"

namespace {

bool FormatsDiffer() {
  const WaveDeck& t1 = Wave.tape1;
  const WaveDeck& t2 = Wave.tape2;
  // Testing both decks for 16 bits also proves them equal, so they need no comparison with each
  // other.
  return t1.channels != t2.channels || t1.samplesPerSecond != t2.samplesPerSecond || t1.bitsPerSample != 16 ||
         t2.bitsPerSample != 16;
}

}  // namespace

const char* FullDuplexRefusal() {
  // An empty tape1 is not refused; TogglePlay then stops at its own file check.
  if (!DeckHasFile(Wave.tape1)) {
    return nullptr;
  }
  if (Rack.RecordSourceKind == kRecordSourceMux) {
    return kFullDuplexCardMessage;
  }
  return FormatsDiffer() ? kFullDuplexFormatMessage : nullptr;
}
