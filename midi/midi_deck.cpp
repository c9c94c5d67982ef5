// The MIDI deck's record and commands. Its behaviour comes with the MIDI deck;
// until then each command leaves the deck as it is.
#include "midi/midi_deck.h"

MidiDeck Midi = {"", "mymidi", 0, {80, 13, 221, 27}, 0, 0, 0, 0, 0, Stopped, 0, 0, 0, 0, 0, 0, 0, 0};

LResult MidiClose(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult MidiAutoRepeat(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult ToggleMidiInfo(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult ShowMidiMenu(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult MidiStop(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult MidiPause(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult MidiPlayCommand(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult MidiRewindStep(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult MidiForwardStep(WindowHandle, unsigned, WParam, LParam) { return 0; }

void DrawMidiDisplay() {}
void DrawMidiPosition() {}
void MidiEndOfPlay(unsigned) {}
