// SPDX-License-Identifier: GPL-3.0-or-later
// The shared transport: play/pause, stop, the held seek steps, the end of a
// play, and the deck side of playlist play.
#include <string>

#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "playlist/current_list.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "wave/deck_display.h"
#include "wave/deck_mci.h"
#include "wave/full_duplex.h"
#include "wave/wave_commands.h"

namespace {

// Stops a deck that another deck's play replaces; it keeps its position.
void StopCompetingDeck(WaveDeck& deck) {
  if (DeckRuns(deck)) {
    SendDeckCommand(deck, "stop");
    deck.state = Stopped;
    deck.playlistRunning = 0;
  }
}

// The acting deck to a place in its file (held to the file); a deck that
// played plays on from there.
void SeekActingDeck(bool relative, long long milliseconds) {
  WaveDeck& deck = ActingDeck();
  if (!DeckHasFile(deck) || deck.state == Recording) {
    return;
  }
  const bool wasPlaying = deck.state == Playing;
  deck.state = Stopped;
  long long target = relative ? QueryDeckNumber(deck, "position") + milliseconds : milliseconds;
  if (target < 0) {
    target = 0;
  }
  if (target > deck.lengthMs) {
    target = deck.lengthMs;
  }
  SeekDeck(deck, target);
  DrawDeckPosition(deck);
  if (wasPlaying) {
    PlayDeck(deck);
    deck.state = Playing;
  }
}

// Loads the playlist item at the current index on the deck and plays it;
// items that are absent or gone are stepped over, told once when a run starts.
void PlayNextItem(WaveDeck& deck) {
  Wave.WavePlaylistTotal = ReadCurrentListTotal(PlaylistKind::Wave);
  std::string item;
  switch (FindCurrentListItem(PlaylistKind::Wave, Wave.WavePlaylistIndex, deck.playlistRunning == 0, item)) {
    case PlayNext::Nothing:
      return;
    case PlayNext::UsedUp:
      // The list is used up: it starts again with auto repeat, else the run ends.
      Wave.WavePlaylistIndex = 0;
      if (deck.autoRepeat == 1) {
        PostMessage(Rack.mainWindow, WM_COMMAND, kWavePlay, 0);
      } else {
        deck.playlistRunning = 0;
      }
      return;
    case PlayNext::Found:
      break;
  }
  if (!LoadWaveDeckFile(deck, item)) {
    deck.playlistRunning = 0;
    return;
  }
  deck.playlistRunning = 1;
  if (deck.deckNumber == 2) {
    EndRecordStandby();
  }
  TogglePlay();
}

// One held seek step of 2 % of the file, within the file.
void SeekStep(bool forward) {
  const long long step = ActingDeck().lengthMs / 50;
  SeekActingDeck(true, forward ? step : -step);
}

}  // namespace

void SeekActingDeckTo(long long milliseconds) { SeekActingDeck(false, milliseconds); }

void TogglePlay() {
  WaveDeck& tape1 = Wave.tape1;
  WaveDeck& tape2 = Wave.tape2;
  if (Wave.SelectedWaveDeck == 1) {
    StopCompetingDeck(tape2);
  } else if (Wave.SelectedWaveDeck == 2) {
    StopCompetingDeck(tape1);
  }
  WaveDeck* acting = &SelectedDeck();
  if (RecordingSideBusy()) {
    acting = &tape1;
    Wave.SelectedWaveDeck = 1;
    DrawDeckLamps();
    if (const char* refusal = FullDuplexRefusal(); refusal != nullptr) {
      MessageBox(Rack.mainWindow, refusal, "Error", MB_ICONERROR);
      return;
    }
  }
  if (!DeckHasFile(*acting)) {
    return;
  }
  if (acting->state == Playing) {
    SendDeckCommand(*acting, "pause");
    acting->state = Paused;
  } else {
    PlayDeck(*acting);
    acting->state = Playing;
  }
}

LResult WavePlayCommand(WindowHandle, unsigned, WParam, LParam) {
  WaveDeck& deck = SelectedDeck();
  if (deck.playsFromPlaylist == 0 || DeckRuns(deck)) {
    TogglePlay();
  } else {
    PlayNextItem(deck);
  }
  return 0;
}

LResult StopWave(WindowHandle, unsigned, WParam, LParam) {
  WaveDeck& deck = ActingDeck();
  if (!DeckHasFile(deck)) {
    return 0;
  }
  SendDeckCommand(deck, "stop");
  SendDeckCommand(deck, "seek", " to start");
  deck.state = Stopped;
  DrawDeckPosition(deck);
  // Stop ends a playlist run: the next play starts the list again.
  WaveDeck& selected = SelectedDeck();
  if (selected.playsFromPlaylist == 1) {
    Wave.WavePlaylistIndex = 0;
    selected.playlistRunning = 0;
  }
  return 0;
}

LResult RewindStep(WindowHandle, unsigned, WParam, LParam) {
  SeekStep(false);
  return 0;
}

LResult ForwardStep(WindowHandle, unsigned, WParam, LParam) {
  SeekStep(true);
  return 0;
}

void WaveEndOfPlay(unsigned deviceId) {
  WaveDeck& deck = deviceId == Wave.tape1.deviceId ? Wave.tape1 : Wave.tape2;
  SendDeckCommand(deck, "seek", " to start");
  deck.state = Stopped;
  DrawDeckPosition(deck);
  if (deck.autoRepeat == 1 && deck.playsFromPlaylist == 0) {
    PlayDeck(deck);
    deck.state = Playing;
  }
  const WaveDeck& selected = SelectedDeck();
  if (selected.playsFromPlaylist == 1 && selected.playlistRunning == 1) {
    Wave.WavePlaylistIndex = Wave.WavePlaylistIndex + 1;
    PostMessage(Rack.mainWindow, WM_COMMAND, kWavePlay, 0);
  }
}
