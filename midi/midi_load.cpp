// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/midi_load.h"

#include <cstring>

#include "midi/midi_commands.h"
#include "midi/midi_deck.h"
#include "midi/midi_soundfont_check.h"
#include "platform/mci/mci.h"
#include "platform/window/message_box.h"
#include "rack/media_helpers.h"
#include "rack/media_open.h"
#include "rack/rack_state.h"

namespace {

// The deck holds no file: nothing of the old one is left to act on.
void EmptyDeck() {
  Midi.path[0] = '\0';
  Midi.nameStart = 0;
  Midi.deviceId = 0;
  Midi.state = Stopped;
}

}  // namespace

bool LoadMidiFile(const std::string& path) {
  if (MidiHasFile()) {
    SendMidiCommand("stop");
    SendMidiCommand("close");
  }
  EmptyDeck();
  if (path.size() >= sizeof Midi.path) {
    MessageBox(Rack.mainWindow, "The path of the MIDI file is too long to open.", "Error", MB_ICONERROR);
    DrawMidiDisplay();
    return false;
  }
  std::memcpy(Midi.path, path.c_str(), path.size() + 1);
  Midi.nameStart = static_cast<int>(FileNameStart(Midi.path));
  if (!OpenMediaAlias(path, "sequencer", Midi.alias)) {
    // A refused time format leaves the alias open; a deck that counts as
    // holding a file it cannot play would fail every later command unnoticed.
    if (mciGetDeviceID(Midi.alias) != 0) {
      SendMidiCommand("close");
    }
    EmptyDeck();
    DrawMidiDisplay();
    return false;
  }
  Midi.deviceId = mciGetDeviceID(Midi.alias);
  Midi.state = Stopped;
  QueryMidiLength();
  WarnOfUnusableSoundFontSetting();
  return true;
}

void QueryMidiLength() {
  Midi.lengthMs = QueryMidiMilliseconds("length");
  Midi.lengthHours = Midi.lengthMs / 3600000;
  Midi.lengthMinutes = (Midi.lengthMs / 60000) % 60;
  Midi.lengthSeconds = (Midi.lengthMs / 1000) % 60;
  Midi.lengthMillis = Midi.lengthMs % 1000;
}
