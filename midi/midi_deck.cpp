// The MIDI deck's record and commands. Its behaviour comes with the MIDI deck;
// until then each command leaves the deck as it is.
#include "midi/midi_deck.h"

namespace {

const MidiDeck kMidiStart = {.path = "", .alias = "mymidi", .display = {80, 13, 221, 27}, .state = Stopped};

}  // namespace

MidiDeck Midi = kMidiStart;

void ResetMidiDeck() { Midi = kMidiStart; }

void OpenMidiDeckFile(const std::string&) {}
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
