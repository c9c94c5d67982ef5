// The two wave decks: TAPE I (alias tape1) plays, TAPE II (alias tape2) plays
// and records. One record holds both decks and the wave panel's state for the
// whole run of the program.
#pragma once

#include "platform/core/types.h"
#include "rack/deck_types.h"

struct WaveDeck {
  int deckNumber;
  char path[280];  // empty: no file loaded
  const char* alias;
  int nameStart;
  DeckRect window;
  DeckRect progressBar;
  int channels;
  int bitsPerSample;
  int bytesPerSecond;
  int samplesPerSecond;
  int lengthMs;
  int lengthMinutes;
  int lengthSeconds;
  int lengthMillis;
  DeckState state;
  unsigned deviceId;
  int autoRepeat;
  int modified;
  int showInfo;
  int playsFromPlaylist;
  int playlistRunning;
};

struct WaveState {
  WaveDeck tape1;
  WaveDeck tape2;
  // The deck the transport buttons act on: 1 or 2.
  int SelectedWaveDeck;
  // A new recording waits on tape2 for the record button; timer 101 blinks its lamp.
  int RecordStandby;
  int WavePlaylistIndex;
  int WavePlaylistTotal;
};

extern WaveState Wave;

// Both decks empty and stopped, tape1 selected, as at program start.
void ResetWaveDecks();

inline bool DeckHasFile(const WaveDeck& deck) { return deck.path[0] != '\0'; }
