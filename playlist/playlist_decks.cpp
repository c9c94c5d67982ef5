#include "playlist/playlist_decks.h"

#include "midi/midi_deck.h"
#include "platform/window/window.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "wave/wave_commands.h"
#include "wave/wave_deck.h"

namespace {

constexpr std::uintptr_t kRecordBlinkTimer = 101;

WaveDeck& WaveDeckOf(unsigned target) { return target == kTape2Playlist ? Wave.tape2 : Wave.tape1; }

bool LoadOnDeck(unsigned target, const std::string& path) {
  if (target == kMidiPlaylist) {
    OpenMidiDeckFile(path);
    return MidiHasFile();
  }
  WaveDeck& deck = WaveDeckOf(target);
  OpenWaveDeckFile(deck, path);
  return DeckHasFile(deck);
}

void CloseDeck(unsigned target) {
  if (target == kMidiPlaylist) {
    MidiClose(Rack.mainWindow, WM_COMMAND, kMidiClose, 0);
    return;
  }
  CloseWaveDeckCommand(Rack.mainWindow, WM_COMMAND, target == kTape2Playlist ? kTape2Close : kTape1Close, 0);
}

void PlayDeck(unsigned target) {
  if (target == kMidiPlaylist) {
    MidiPlayCommand(Rack.mainWindow, WM_COMMAND, kMidiPlay, 0);
    return;
  }
  WavePlayCommand(Rack.mainWindow, WM_COMMAND, kWavePlay, 0);
}

void EndStandby() {
  if (Wave.RecordStandby == 1) {
    Wave.RecordStandby = 0;
    KillTimer(Rack.mainWindow, kRecordBlinkTimer);
    DrawDeckLamps();
  }
}

}  // namespace

PlaylistDeckCalls RealPlaylistDeckCalls() { return PlaylistDeckCalls{LoadOnDeck, CloseDeck, PlayDeck, EndStandby}; }

PlaylistDeckCalls PlaylistDecks = RealPlaylistDeckCalls();

bool TargetDeckHasFile(unsigned target) {
  return target == kMidiPlaylist ? MidiHasFile() : DeckHasFile(WaveDeckOf(target));
}
