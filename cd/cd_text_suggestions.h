// SPDX-License-Identifier: GPL-3.0-or-later
// The CD-Text of the disc in the drive, as suggestions for the texts the
// disc title file does not give: all of them for a disc it does not know
// yet, and the blank or missing ones of a disc it knows. The display shows
// them and the editors fill their fields with them; they reach the file only
// when the user saves in the title editor, as any typed text does.
//
// The disc's suggestion is "performer - title" (or the one of the two it
// gives), a track's is its title, with its own performer in front when it
// has one other than the disc's. Line breaks and other control characters
// become blanks. A disc without CD-Text has no suggestions.
//
// Thread: UI thread.
#pragma once

#include <string>

// Asks the cdaudio device for the disc's CD-Text ("info cdaudio title",
// "info cdaudio performer", each also for tracks 1 to trackCount) and keeps
// it for discId until the next call.
void ReadCdTextSuggestions(const char* discId, int trackCount);
// Drops what was read (no disc, or a fresh start).
void ForgetCdTextSuggestions();

// Empty unless the suggestions kept are discId's.
std::string SuggestedDiscTitle(const char* discId);
std::string SuggestedTrackText(const char* discId, int track);

struct CdTextCredits {
  std::string performer;  // the track's own, else the disc's
  std::string album;      // the disc's title
};
// The CD-Text's performer and title apart; empty unless the suggestions kept are discId's.
CdTextCredits SuggestedCredits(const char* discId, int track);
