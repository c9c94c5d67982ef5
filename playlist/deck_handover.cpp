// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/deck_handover.h"

#include <string>

#include "midi/midi_deck.h"
#include "playlist/current_list.h"
#include "playlist/playlist_decks.h"
#include "playlist/playlist_editor.h"
#include "rack/command_ids.h"
#include "wave/wave_deck.h"

namespace {

// Each target but kTape2Playlist gives tape1, the MIDI one included, so callers must branch off
// kMidiPlaylist first.
WaveDeck& WaveDeckOf(unsigned target) { return target == kTape2Playlist ? Wave.tape2 : Wave.tape1; }

// Playlist play from the list's start, not yet running.
void StartListPlay(unsigned target) {
  if (target == kMidiPlaylist) {
    Midi.playlistIndex = 0;
    Midi.playlistRunning = 0;
    Midi.playsFromPlaylist = 1;
    return;
  }
  WaveDeck& deck = WaveDeckOf(target);
  deck.playsFromPlaylist = 1;
  deck.playlistRunning = 0;
  // The position is kept in Wave, not in the deck: both wave decks share it, so starting one's
  // list also resets it for the other.
  Wave.WavePlaylistIndex = 0;
}

}  // namespace

void EndListRun(unsigned target) {
  if (target == kMidiPlaylist) {
    Midi.playlistRunning = 0;
  } else {
    WaveDeckOf(target).playlistRunning = 0;
  }
}

void SetPlaysFromPlaylist(unsigned target, bool on) {
  if (target == kMidiPlaylist) {
    Midi.playsFromPlaylist = on ? 1 : 0;
  } else {
    WaveDeckOf(target).playsFromPlaylist = on ? 1 : 0;
  }
}

bool PlaysFromPlaylist(unsigned target) {
  return (target == kMidiPlaylist ? Midi.playsFromPlaylist : WaveDeckOf(target).playsFromPlaylist) == 1;
}

void CloseTargetDeckFile(unsigned target) {
  if (!TargetDeckHasFile(target)) {
    return;
  }
  // Read before the close and written back after it, whatever the close does to the switch.
  const bool fromPlaylist = PlaysFromPlaylist(target);
  PlaylistDecks.close(target);
  SetPlaysFromPlaylist(target, fromPlaylist);
}

bool HandCurrentListToDeck(unsigned target) {
  StartListPlay(target);
  int index = 0;
  std::string path;
  // Passing false for runStarts leaves out the message about skipped items. The index found is not
  // kept: with item 0 gone and item 1 loaded, the deck's position is still 0. Without a playable
  // item nothing is loaded, yet the result is true.
  if (FindCurrentListItem(PlaylistTargetKind(target), index, false, path) == PlayNext::Found) {
    if (!PlaylistDecks.load(target, path)) {
      return false;
    }
    // Loading a file the way Open does ends playlist play; this one is the list's.
    StartListPlay(target);
  }
  if (target == kTape2Playlist) {
    // What waited to record on tape2 is gone with the deck's old content.
    PlaylistDecks.endRecordStandby();
  }
  return true;
}

void CloseOtherWaveDeck(unsigned target) {
  // For the MIDI target neither branch applies, and both wave decks keep their files.
  if (target == kTape1Playlist && DeckHasFile(Wave.tape2)) {
    PlaylistDecks.close(kTape2Playlist);
  } else if (target == kTape2Playlist && DeckHasFile(Wave.tape1)) {
    PlaylistDecks.close(kTape1Playlist);
  }
}
