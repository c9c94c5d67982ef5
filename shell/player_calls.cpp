// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/player_calls.h"

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "shell/skin_buttons.h"
#include "wave/wave_commands.h"

PlayerCalls RealPlayerCalls() {
  // Filled by position, so the order must follow the fields of PlayerCalls; DetectDisc and
  // ForgetDisc share a signature and would compile if swapped.
  return PlayerCalls{RunHeldRepeat, DrawMidiPosition, DrawDeckPosition, DetectDisc,
                     ForgetDisc,    DrawLed,          MidiEndOfPlay,    WaveEndOfPlay,
                     CdEndOfTrack,  CdPlayFailed,     DrawDeckLamps,    WaveRecordingFailed};
}

PlayerCalls Players = RealPlayerCalls();
