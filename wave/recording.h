// TAPE II's recording: new recordings, the record button, saving. The deck
// control calls in here where a recording is at stake.
//
// Thread: UI thread only.
#pragma once

#include "wave/wave_deck.h"

// Offers to save the deck's unsaved recording before it is dropped; the
// caller goes on whatever the answer.
void PromptSaveRecording(WaveDeck& deck);
