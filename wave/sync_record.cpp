// SPDX-License-Identifier: GPL-3.0-or-later
// SYNC.REC: a recording on tape2 that starts together with the MIDI deck or
// the CD player feeding it. It lives with the decks because it works on
// tape2 and the deck selection; the sources come from the mixer.
#include "mixer/mixer_device.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "wave/deck_mci.h"
#include "wave/wave_commands.h"

namespace {

// The record sources in the mixer's order; entries 1 and 2 are the MIDI and CD lines.
constexpr unsigned kMidiSource = 1;
constexpr unsigned kCdSource = 2;

}  // namespace

LResult SyncRecord(WindowHandle, unsigned, WParam, LParam) {
  WaveDeck& tape2 = Wave.tape2;
  // A recording that runs already is not ended by the button meant to start one.
  if (Wave.SelectedWaveDeck != tape2.deckNumber || tape2.state == Recording) {
    return 0;
  }
  std::int32_t sources[4] = {};
  ReadRecordSources(sources, 4);
  SendDeckCommand(tape2, "cue", " input wait");
  SendMessage(Rack.mainWindow, WM_COMMAND, kRecord, 0);
  // No player starts for a recording that did not (refused, or no file on tape2).
  if (tape2.state != Recording) {
    return 0;
  }
  if (sources[kMidiSource] != 0) {
    SendMessage(Rack.mainWindow, WM_COMMAND, kMidiPlay, 0);
  }
  if (sources[kCdSource] != 0) {
    SendMessage(Rack.mainWindow, WM_COMMAND, kCdPlay, 0);
  }
  return 0;
}
