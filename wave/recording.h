// SPDX-License-Identifier: GPL-3.0-or-later
// TAPE II's recording: new recordings, the record button, saving, and the
// question before unsaved sound is dropped. The deck control calls in here
// where a recording is at stake.
//
// Thread: UI thread only.
#pragma once

#include <string>

#include "wave/wave_deck.h"

// Asks whether the deck's unsaved recording is to be saved ("Verify": Yes,
// No, Cancel) and saves it on Yes. True when the deck may now be dropped: it
// was saved, or the user answered No. False when it must be kept: Cancel,
// the save dialog cancelled, or the save failed (after its message).
bool PromptSaveRecording(WaveDeck& deck);

// Ends a running recording on tape2 as the record button does: stopped at
// the start, the length read again, the record key unlit.
void FinishRecording();

// Everything the program's close must settle on the decks first: a running
// recording is ended and unsaved sound is offered for saving. False when the
// user keeps it (the close is called off). While the session ends nothing is
// asked: the deck keeps its unsaved sound (modified stays 1), which the close
// then leaves in the recovery file.
bool ReleaseWaveDecksForClose();

// The Attribute dialog's rate from the typed text (kHz, as "22.05"): Hz,
// the decimal digits beyond the third after the point cut off; 0 for a text
// that is empty or not a plain decimal number.
int ParseUserRate(const std::string& text);
// A rate in Hz as the field shows it, in kHz without trailing zeros ("22.05",
// "32"); ParseUserRate reads it back to the same rate.
std::string UserRateText(int rate);

// The texts this part shows.
inline constexpr char kInvalidRateMessage[] = "Invalid Sampling Rate!";
inline constexpr char kModifiedQuestion[] = "%s was modified. Do you want to save it?";
inline constexpr char kSilentInputMessage[] =
    "No sound input device was found, so LINE and MIC record silence.\n\n"
    "MIDI and Audio CD are recorded from the program's own sound: choose them with REC.INPUT.";
inline constexpr char kUnguardedTakeMessage[] =
    "No safety copy of this recording can be kept: the folder %s cannot be written.\n\n"
    "The take is recorded all the same, but if the program ends unexpectedly before it is saved, "
    "the take is lost.";
inline constexpr char kRecordingStoppedMessage[] =
    "The recording stopped: its sound could not be stored (the disk may be full), or its input went away "
    "(the sound server stopped).\n\n"
    "What was recorded until then stays on TAPE II; save it where there is room.";
inline constexpr char kSaveOverTape1Message[] =
    "TAPE I holds this file. Close TAPE I or choose another name; the recording stays on TAPE II.";
