// Recording comes with TAPE II's recorder. Until then tape2 never holds a
// recording: nothing is modified, there is nothing to save, and the record
// button, New and Save leave the decks as they are.
#include "wave/recording.h"

#include "wave/wave_commands.h"

void PromptSaveRecording(WaveDeck&) {}

LResult NewRecordingCommand(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult SaveRecording(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult ToggleRecord(WindowHandle, unsigned, WParam, LParam) { return 0; }
