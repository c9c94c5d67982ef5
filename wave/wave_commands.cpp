// The wave decks' commands. Their behaviour comes with the wave decks; until
// then each command leaves the decks as they are.
#include "wave/wave_commands.h"

void OpenWaveDeckFile(WaveDeck&, const std::string&) {}
// The parameters stay unnamed because the body reads none of them; the signature must still match
// the handler shape declared in the header, and 0 is what a handler returns.
LResult CloseWaveDeckCommand(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult NewRecordingCommand(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult WaveAutoRepeat(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult ToggleDeckInfo(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult SaveRecording(WindowHandle, unsigned, WParam, LParam) { return 0; }
// Leaves tape2.state as it was. SyncRecord reads that state right after sending its record command
// and starts the MIDI deck or the CD player only if it is Recording.
LResult ToggleRecord(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult StopWave(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult WavePlayCommand(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult ShowDeckMenu(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult SelectWaveDeckCommand(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult RewindStep(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult ForwardStep(WindowHandle, unsigned, WParam, LParam) { return 0; }

// Neither Wave nor the screen is touched from here down, so these calls need no particular deck
// state.
void DrawDeckPosition(WaveDeck&) {}
void DrawDeckLamps() {}
void DrawRecordButton() {}
void PaintWaveDisplay() {}
void WaveEndOfPlay(unsigned) {}
