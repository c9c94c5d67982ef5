// The wave panel's commands and the operations other parts of the program call.
// Handlers have the window procedure's shape and return 0.
#pragma once

#include <string>

#include "platform/core/types.h"
#include "wave/wave_deck.h"

LResult CloseWaveDeckCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 104, 106
LResult NewRecordingCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 107
LResult WaveAutoRepeat(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 108, 109
LResult ToggleDeckInfo(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 110, 111, 7023, 7024
LResult SaveRecording(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 116
LResult ToggleRecord(WindowHandle window, unsigned message, WParam wParam, LParam lParam);    // 7001
LResult StopWave(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 7002
LResult WavePlayCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7003
LResult ShowDeckMenu(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 7020, 7021
LResult SelectWaveDeckCommand(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7022, 7025, 7026

// Loads a file on a deck as the Open command does once the file is chosen
// (also for a file dropped on the deck or named on the command line).
void OpenWaveDeckFile(WaveDeck& deck, const std::string& path);

// Held-button steps (one per tick of the held-button repeat).
LResult RewindStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 7004
LResult ForwardStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 7005

// Drawing of the live parts of the wave panel.
void DrawDeckPosition(WaveDeck& deck);
void DrawDeckLamps();
void DrawRecordButton();
void PaintWaveDisplay();

// A successful completion notice of tape1 or tape2.
void WaveEndOfPlay(unsigned deviceId);
