// SPDX-License-Identifier: GPL-3.0-or-later
// The two wave decks: TAPE I (alias tape1) plays, TAPE II (alias tape2) plays
// and records. One record holds both decks and the wave panel's state for the
// whole run of the program.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "rack/deck_types.h"

struct WaveDeck {
  int deckNumber = 0;
  // The loaded file's path, whole; empty: no file loaded.
  std::string path;
  const char* alias = "";
  int nameStart = 0;
  DeckRect window{};
  DeckRect progressBar{};
  int channels = 0;
  int bitsPerSample = 0;
  int bytesPerSecond = 0;
  int samplesPerSecond = 0;
  int lengthMs = 0;
  int lengthMinutes = 0;
  int lengthSeconds = 0;
  int lengthMillis = 0;
  DeckState state = Stopped;
  unsigned deviceId = 0;
  int autoRepeat = 0;
  // Recorded sound not yet saved (only tape2 records).
  int modified = 0;
  int showInfo = 0;
  // The deck's play command takes its files from the wave playlist.
  int playsFromPlaylist = 0;
  // A playlist item was loaded by play-next and the run goes on at its end.
  int playlistRunning = 0;
};

// The controls of the Attribute dialog (dialog 213) that choose a new
// recording's format; a stored choice is the identifier of its button.
enum AttributeControl : unsigned {
  kRate11025 = 1009,
  kRate22050 = 1010,
  kRate44100 = 1011,
  kRateTyped = 1012,  // "User Define:", the rate typed into kRateField
  kRateField = 1013,
  kSize8 = 1014,
  kSize16 = 1015,
  kMono = 1016,
  kStereo = 1017,
};

struct WaveState {
  WaveDeck tape1{};
  WaveDeck tape2{};
  // The deck the transport buttons act on: 1 or 2.
  int SelectedWaveDeck = 1;
  // A new recording waits on tape2 for the record button; timer 101 blinks its lamp.
  int RecordStandby = 0;
  // The playlist item play-next loads, one index for both decks.
  int WavePlaylistIndex = 0;
  int WavePlaylistTotal = 0;
  // The reel animation's frame 0 to 3, one counter for both decks.
  int ReelFrame = 0;
  // Flipped at every drawing of the lamps: the standby blink.
  int LampBlinkPhase = 0;
  // The record button shows its lit face.
  int RecordLit = 0;
  // The Attribute dialog's choice, kept from one New to the next: the
  // control identifiers of the rate, size and channel buttons, and the typed
  // rate in Hz (meant when the rate choice is "User Define:").
  unsigned rateChoice = kRate44100;
  unsigned sizeChoice = kSize16;
  unsigned channelChoice = kStereo;
  int UserRate = 0;
  // The user was told that LINE and MIC record silence for want of an input
  // device; it is said once a run.
  int SilentInputTold = 0;
  // The user was told that a take has no recovery file (the data folder
  // cannot be written); it is said once a run.
  int UnguardedTakeTold = 0;
};

extern WaveState Wave;

// The window timer that blinks the TAPE II lamp while a recording waits.
inline constexpr unsigned kLampBlinkTimerId = 101;
inline constexpr unsigned kLampBlinkPeriodMs = 300;

// Both decks empty and stopped, tape1 selected, as at program start.
void ResetWaveDecks();

inline bool DeckHasFile(const WaveDeck& deck) { return !deck.path.empty(); }
inline bool DeckRuns(const WaveDeck& deck) { return deck.state == Playing || deck.state == Paused; }
inline WaveDeck& OtherDeck(const WaveDeck& deck) { return deck.deckNumber == 1 ? Wave.tape2 : Wave.tape1; }
inline WaveDeck& SelectedDeck() { return Wave.SelectedWaveDeck == 2 ? Wave.tape2 : Wave.tape1; }

// tape2 records or waits to record: the transport then works on tape1.
inline bool RecordingSideBusy() { return Wave.tape2.state == Recording || Wave.RecordStandby == 1; }
// The deck the transport acts on.
inline WaveDeck& ActingDeck() { return RecordingSideBusy() ? Wave.tape1 : SelectedDeck(); }
