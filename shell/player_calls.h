// SPDX-License-Identifier: GPL-3.0-or-later
// The players' operations that the tick and the notice routing call, held in
// one table so that a test can put recorders in their place.
#pragma once

#include "wave/wave_deck.h"

struct PlayerCalls {
  void (*runHeldRepeat)();
  void (*drawMidiPosition)();
  void (*drawDeckPosition)(WaveDeck& deck);
  void (*detectDisc)();
  void (*forgetDisc)();
  void (*drawLed)(int track, int minutes, int seconds);
  void (*midiEndOfPlay)(unsigned deviceId);
  void (*waveEndOfPlay)(unsigned deviceId);
  void (*cdEndOfTrack)();
  void (*cdPlayFailed)();
  void (*drawDeckLamps)();
  void (*waveRecordingFailed)();
};

// The calls in force; the real operations unless a test replaced them.
extern PlayerCalls Players;
// The real operations.
PlayerCalls RealPlayerCalls();
