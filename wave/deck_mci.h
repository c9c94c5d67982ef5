// SPDX-License-Identifier: GPL-3.0-or-later
// The command strings the wave decks send under their aliases, and the
// decimal replies they read back.
//
// Thread: UI thread only.
#pragma once

#include "wave/wave_deck.h"

// "<verb> <alias>" and any words after it; the result is not looked at.
void SendDeckCommand(const WaveDeck& deck, const char* verb, const char* rest = "");
// "play <alias> notify", the notice going to the main window.
void PlayDeck(const WaveDeck& deck);
// "seek <alias> to <ms>".
void SeekDeck(const WaveDeck& deck, long long targetMs);
// "status <alias> <item>" read as a decimal number: leading blanks skipped,
// the digits up to the first other character; 0 when there are none or the
// query fails. A number beyond an int reads as the largest int.
int QueryDeckNumber(const WaveDeck& deck, const char* item);
// A reply read as QueryDeckNumber reads it.
int ReadDecimalReply(const char* reply);
