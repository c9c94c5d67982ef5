// SPDX-License-Identifier: GPL-3.0-or-later
// Play, pause, stop, the held seek steps and the end of a play, with the
// deck's side of playlist playback.
#include <algorithm>
#include <string>

#include "midi/midi_commands.h"
#include "midi/midi_deck.h"
#include "midi/midi_display_parts.h"
#include "midi/midi_load.h"
#include "platform/window/window.h"
#include "playlist/current_list.h"
#include "rack/command_ids.h"
#include "rack/media_helpers.h"
#include "rack/rack_state.h"

namespace {

void PostPlayCommand() { PostMessage(Rack.mainWindow, WM_COMMAND, kMidiPlay, 0); }

// Loads the current list's item at playlistIndex and plays it; items that
// are absent or gone are stepped over, told once when a run starts. The end
// of the list ends the run or, with auto repeat, starts it again.
void PlayNextListItem() {
  Midi.playlistTotal = ReadCurrentListTotal(PlaylistKind::Midi);
  std::string item;
  switch (FindCurrentListItem(PlaylistKind::Midi, Midi.playlistIndex, Midi.playlistRunning == 0, item)) {
    case PlayNext::Nothing:
      return;
    case PlayNext::UsedUp:
      Midi.playlistIndex = 0;
      if (Midi.autoRepeat == 1) {
        PostPlayCommand();
      } else {
        Midi.playlistRunning = 0;
      }
      return;
    case PlayNext::Found:
      break;
  }
  if (!LoadMidiFile(item)) {
    return;
  }
  DrawMidiInfo();
  DrawMidiPosition();
  MidiPlay();
  Midi.playlistRunning = 1;
}

// The deck to a place in its file, held to the file; the view turns to the
// information view and shows the target as computed.
void SeekDeck(bool relative, long long milliseconds) {
  if (!MidiHasFile()) {
    return;
  }
  const bool wasPlaying = Midi.state == Playing;
  Midi.state = Stopped;
  const long long from = relative ? QueryMidiMilliseconds("position") : 0;
  const long long target = std::clamp(from + milliseconds, 0LL, static_cast<long long>(Midi.lengthMs));
  SendMidiCommand("seek", (" to " + std::to_string(target)).c_str());
  if (Midi.showInfo != 1) {
    Midi.showInfo = 1;
    DrawMidiDisplay();
  }
  DrawMidiPositionAt(static_cast<unsigned>(target));
  if (wasPlaying) {
    SendMidiPlay();
    Midi.state = Playing;
  }
}

// One held step of 1 % of the file.
void SeekStep(int direction) { SeekDeck(true, direction * (static_cast<long long>(Midi.lengthMs) / 100)); }

}  // namespace

void SeekMidiDeckTo(long long milliseconds) { SeekDeck(false, milliseconds); }

void MidiPlay() {
  if (!MidiHasFile()) {
    return;
  }
  if (const unsigned error = SendMidiPlay(); error != 0) {
    MciErrorBox(error);
    return;
  }
  Midi.state = Playing;
}

LResult MidiPlayCommand(WindowHandle, unsigned, WParam, LParam) {
  if (Midi.playsFromPlaylist == 0 || Midi.state == Paused) {
    MidiPlay();
  } else {
    PlayNextListItem();
  }
  return 0;
}

LResult MidiPause(WindowHandle, unsigned, WParam, LParam) {
  if (!MidiHasFile()) {
    return 0;
  }
  if (Midi.state == Playing) {
    SendMidiCommand("pause");
    Midi.state = Paused;
  } else {
    PostPlayCommand();
  }
  return 0;
}

LResult MidiStop(WindowHandle, unsigned, WParam, LParam) {
  if (!MidiHasFile()) {
    return 0;
  }
  SendMidiCommand("stop");
  SendMidiCommand("seek", " to start");
  Midi.state = Stopped;
  DrawMidiPosition();
  if (Midi.playsFromPlaylist == 1) {
    Midi.playlistIndex = 0;
    Midi.playlistRunning = 0;
  }
  return 0;
}

LResult MidiRewindStep(WindowHandle, unsigned, WParam, LParam) {
  SeekStep(-1);
  return 0;
}

LResult MidiForwardStep(WindowHandle, unsigned, WParam, LParam) {
  SeekStep(1);
  return 0;
}

void MidiEndOfPlay(unsigned deviceId) {
  if (deviceId == 0 || deviceId != Midi.deviceId) {
    return;
  }
  SendMidiCommand("seek", " to start");
  Midi.state = Stopped;
  DrawMidiPosition();
  if (Midi.autoRepeat == 1 && Midi.playsFromPlaylist == 0) {
    SendMidiPlay();
    Midi.state = Playing;
  }
  if (Midi.playsFromPlaylist == 1 && Midi.playlistRunning == 1) {
    ++Midi.playlistIndex;
    PostPlayCommand();
  }
}
