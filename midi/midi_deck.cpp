// The MIDI deck's record.
#include "midi/midi_deck.h"

MidiDeck Midi;

void ResetMidiDeck() { Midi = MidiDeck{}; }
