// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI deck's record.
#include "midi/midi_deck.h"

MidiDeck Midi;

void ResetMidiDeck() { Midi = MidiDeck{}; }
