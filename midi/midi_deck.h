// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI player deck (alias mymidi): one record for the whole run, and the
// operations the rest of the program calls. Handlers have the window
// procedure's shape and return 0.
#pragma once

#include <climits>
#include <string>

#include "platform/core/types.h"
#include "rack/deck_types.h"

// A path is kept whole up to the system's limit, its NUL included.
inline constexpr int kMidiPathSize = PATH_MAX;

// The start values are those of the program's start.
struct MidiDeck {
  char path[kMidiPathSize] = {};  // empty: no file loaded
  const char* alias = "mymidi";
  int nameStart = 0;
  DeckRect display = {80, 13, 221, 27};
  int lengthMs = 0;
  int lengthHours = 0;
  int lengthMinutes = 0;
  int lengthSeconds = 0;
  int lengthMillis = 0;
  DeckState state = Stopped;
  int autoRepeat = 0;
  int showInfo = 0;  // 1: the information view; 0: the keyboard picture
  unsigned deviceId = 0;
  int playlistIndex = 0;
  int playlistRunning = 0;
  int playlistTotal = 0;
  int keyboardFrame = 0;      // 1 to 7 once the keyboard has moved
  int playsFromPlaylist = 0;  // set by the playlist editor, cleared by Open and Close
  // The SoundFont setting last found unusable, so that it is told only once.
  std::string soundFontWarnedOf;
};

extern MidiDeck Midi;

// No file loaded, stopped, as at program start.
void ResetMidiDeck();

inline bool MidiHasFile() { return Midi.path[0] != '\0'; }

// Loads a file on the deck as the Open command does once the file is chosen
// (also for a file dropped on the panel or named on the command line): the
// old file is closed, the new one opened, its information shown; nothing
// plays. A file that cannot be opened is reported and leaves the deck empty.
void OpenMidiDeckFile(const std::string& path);

// True for a name the deck plays: ".mid" or ".rmi", letter case ignored.
bool IsMidiFileName(const std::string& path);

// A file dropped on the MIDI panel: a MIDI file opens as with Open; any
// other file gets the message a file that is no MIDI file gets. The shell's
// routing of file drops to the panel hit calls it.
void OpenDroppedMidiFile(const std::string& path);

LResult MidiClose(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 113
LResult MidiAutoRepeat(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 114
LResult ToggleMidiInfo(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 115, 6009
LResult ShowMidiMenu(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 6001
LResult MidiStop(WindowHandle window, unsigned message, WParam wParam, LParam lParam);         // 6002
LResult MidiPause(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 6003
LResult MidiPlayCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 6004
// Held-button steps, one per tick of the held-button repeat: 1 % of the file.
LResult MidiRewindStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 6005
LResult MidiForwardStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 6006

// Plays the loaded file from where it stands; a failure goes to the MCI error box.
void MidiPlay();
// The deck to a place in its file (the desktop's media controls ask for one),
// as a held step moves it: held to the file, played on if it played.
void SeekMidiDeckTo(long long milliseconds);
// A successful completion notice carrying the deck's device identifier.
void MidiEndOfPlay(unsigned deviceId);

// The length from the device, split into hours, minutes, seconds, milliseconds.
void QueryMidiLength();

// Drawing of the deck's display, straight to the main window; nothing is
// drawn while the MIDI panel is switched off.
void DrawMidiDisplay();   // the background of the view, then the information and the position
void DrawMidiInfo();      // the file's name and length, or the still keyboard
void DrawMidiPosition();  // the position and the progress bar, or the keyboard's next frame
