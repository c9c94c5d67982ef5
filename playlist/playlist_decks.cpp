// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlist_decks.h"

#include "midi/midi_deck.h"
#include "midi/midi_load.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "wave/wave_commands.h"
#include "wave/wave_deck.h"

namespace {

// Maps a playlist target to the routines of its deck and offers them as a table of function
// pointers. The MIDI target is tested before WaveDeckOf is used, because that function gives tape1
// for whatever is not tape2. TargetDeckHasFile asks the decks directly, so replacing entries of
// PlaylistDecks does not change its answer.
WaveDeck& WaveDeckOf(unsigned target) { return target == kTape2Playlist ? Wave.tape2 : Wave.tape1; }

// The loading steps Open and play-next share, which leave the deck's
// playlist switches alone.
bool LoadOnDeck(unsigned target, const std::string& path) {
  if (target == kMidiPlaylist) {
    if (!LoadMidiFile(path)) {
      return false;
    }
    DrawMidiInfo();
    DrawMidiPosition();
    return true;
  }
  return LoadWaveDeckFile(WaveDeckOf(target), path);
}

void CloseDeck(unsigned target) {
  if (target == kMidiPlaylist) {
    MidiClose(Rack.mainWindow, WM_COMMAND, kMidiClose, 0);
    return;
  }
  CloseWaveDeck(WaveDeckOf(target));
}

void PlayDeck(unsigned target) {
  if (target == kMidiPlaylist) {
    MidiPlayCommand(Rack.mainWindow, WM_COMMAND, kMidiPlay, 0);
    return;
  }
  // The target is not passed on: 119 and 120 both send the same kWavePlay, so this call does not
  // itself choose between the tapes.
  WavePlayCommand(Rack.mainWindow, WM_COMMAND, kWavePlay, 0);
}

}  // namespace

PlaylistDeckCalls RealPlaylistDeckCalls() {
  // The order must follow the struct's fields. CloseDeck and PlayDeck have the same signature, so
  // swapping them would still compile.
  return PlaylistDeckCalls{LoadOnDeck, CloseDeck, PlayDeck, EndRecordStandby};
}

PlaylistDeckCalls PlaylistDecks = RealPlaylistDeckCalls();

bool TargetDeckHasFile(unsigned target) {
  return target == kMidiPlaylist ? MidiHasFile() : DeckHasFile(WaveDeckOf(target));
}
