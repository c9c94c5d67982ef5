// SPDX-License-Identifier: GPL-3.0-or-later
// The wave panel's commands and the operations other parts of the program call.
// Handlers have the window procedure's shape and return 0.
//
// Thread: UI thread only.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "wave/deck_display.h"
#include "wave/wave_deck.h"

LResult CloseWaveDeckCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 104, 106
LResult NewRecordingCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 107
LResult WaveAutoRepeat(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 108, 109
LResult ToggleDeckInfo(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 110, 111, 7023, 7024
LResult SaveRecording(WindowHandle window, unsigned message, WParam wParam, LParam lParam);    // 116
LResult ToggleRecord(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 7001
LResult StopWave(WindowHandle window, unsigned message, WParam wParam, LParam lParam);         // 7002, F12
LResult WavePlayCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7003, F11
LResult ShowDeckMenu(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 7020, 7021
LResult SelectWaveDeckCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7022, 7025, 7026

// Held-button steps (one per tick of the held-button repeat): 2 % of the
// acting deck's file back or on.
LResult RewindStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 7004
LResult ForwardStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7005

// The acting deck to a place in its file (the desktop's media controls ask
// for one), held to the file; a deck that played plays on from there, one
// paused or stopped stays stopped, as after a held step.
void SeekActingDeckTo(long long milliseconds);

// Loads a file on a deck as the Open command does once the file is chosen
// (also for a file dropped on the deck or named on the command line): the
// deck's old file is stopped and closed, the new one opened, its format read
// and shown, the deck selected; nothing plays. A file the device refuses
// gives the error box and leaves the deck empty.
void OpenWaveDeckFile(WaveDeck& deck, const std::string& path);
// The loading steps Open and play-next share; false (after the error box)
// when the device refused the file, the deck then empty.
bool LoadWaveDeckFile(WaveDeck& deck, const std::string& path);
// Stops and closes the deck's file (an unsaved recording is offered for
// saving first) and blackens its window and bar. False when the user kept an
// unsaved recording: the deck is then left as it was.
bool CloseWaveDeck(WaveDeck& deck);

// A file dropped at (x, y), y from the panel's top: onto the deck whose door is
// there, elsewhere on the panel onto the deck the transport acts on.
void DropOnWavePanel(int x, int y, const std::string& path);
WaveDeck& WaveDeckAt(int x, int y);

// Plays or pauses the acting deck under the full-duplex rule; playing one
// deck stops the other.
void TogglePlay();
// The transport acts on this deck from now on; its lamp lights.
void SelectWaveDeck(const WaveDeck& deck);
// A recording waiting on tape2 is called off and its lamp stops blinking.
void EndRecordStandby();

// A successful completion notice of tape1 or tape2.
void WaveEndOfPlay(unsigned deviceId);
// tape2's recording failed (a failure notice while it records): the device
// stopped it and keeps what it has; the deck says so and shows it stopped.
void WaveRecordingFailed();

// SYNC.REC (7028): with tape2 selected, cues it, starts recording, and starts
// the MIDI deck and the CD player when the chosen record sources include them.
LResult SyncRecord(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
