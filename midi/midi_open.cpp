// SPDX-License-Identifier: GPL-3.0-or-later
// Open (the MIDI side of the shared Open command) and Close.
#include "midi/midi_commands.h"
#include "midi/midi_deck.h"
#include "midi/midi_load.h"

void OpenMidiDeckFile(const std::string& path) {
  // Opening a file of the user's choice ends playlist playback, whether or not it opens.
  Midi.playsFromPlaylist = 0;
  if (!LoadMidiFile(path)) {
    return;
  }
  DrawMidiInfo();
  DrawMidiPosition();
}

LResult MidiClose(WindowHandle, unsigned, WParam, LParam) {
  if (!MidiHasFile()) {
    return 0;
  }
  SendMidiCommand("stop");
  SendMidiCommand("close");
  Midi.state = Stopped;
  Midi.path[0] = '\0';
  Midi.deviceId = 0;
  DrawMidiDisplay();
  Midi.playsFromPlaylist = 0;
  return 0;
}

LResult MidiAutoRepeat(WindowHandle, unsigned, WParam, LParam) {
  Midi.autoRepeat = 1 - Midi.autoRepeat;
  return 0;
}
