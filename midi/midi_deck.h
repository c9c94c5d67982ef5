// The MIDI player deck (alias mymidi): one record for the whole run.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "rack/deck_types.h"

struct MidiDeck {
  char path[280];  // empty: no file loaded
  const char* alias;
  int nameStart;
  DeckRect display;
  int lengthMs;
  int lengthHours;
  int lengthMinutes;
  int lengthSeconds;
  int lengthMillis;
  DeckState state;
  int autoRepeat;
  int showInfo;
  unsigned deviceId;
  int playlistIndex;
  int playlistRunning;
  int playlistTotal;
  int keyboardFrame;
  int playsFromPlaylist;
};

extern MidiDeck Midi;

// No file loaded, stopped, as at program start.
void ResetMidiDeck();

inline bool MidiHasFile() { return Midi.path[0] != '\0'; }

// Loads a file on the deck as the Open command does once the file is chosen
// (also for a file dropped on the panel or named on the command line).
void OpenMidiDeckFile(const std::string& path);

LResult MidiClose(WindowHandle window, unsigned message, WParam wParam, LParam lParam);           // 113
LResult MidiAutoRepeat(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 114
LResult ToggleMidiInfo(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 115, 6009
LResult ShowMidiMenu(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 6001
LResult MidiStop(WindowHandle window, unsigned message, WParam wParam, LParam lParam);            // 6002
LResult MidiPause(WindowHandle window, unsigned message, WParam wParam, LParam lParam);           // 6003
LResult MidiPlayCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 6004
LResult MidiRewindStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 6005
LResult MidiForwardStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 6006

void DrawMidiDisplay();
void DrawMidiPosition();
void MidiEndOfPlay(unsigned deviceId);
