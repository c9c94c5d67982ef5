// SPDX-License-Identifier: GPL-3.0-or-later
// What a wave deck's display shows: the file's format and length read from
// the device, the information view's three lines or the picture view's
// turning reels, the position and the progress bar, the lamps and the record
// button's face. Everything is drawn straight to the window over the painted
// panel, and only while the wave panel is shown.
//
// Thread: UI thread only.
#pragma once

#include <string>

#include "wave/wave_deck.h"

// The four format queries, then QueryWaveLength.
void QueryWaveFormat(WaveDeck& deck);
// lengthMs and its split into minutes (hours are not split off), seconds and milliseconds.
void QueryWaveLength(WaveDeck& deck);

// The information text, or one reel step in the picture view.
void DrawDeckInfo(WaveDeck& deck);
// Reads the position; draws its text (information view) or one reel step
// (picture view), then the progress bar.
void DrawDeckPosition(WaveDeck& deck);
void DrawPositionText(WaveDeck& deck, unsigned minutes, unsigned seconds);
void DrawProgressBar(WaveDeck& deck, unsigned positionMs);
// The selected deck's lamp lit, the other dark; while a recording waits,
// tape2's lamp red or dark by turns.
void DrawDeckLamps();
void DrawRecordButton();
// The whole live part of the wave panel, after it was painted.
void PaintWaveDisplay();
// The deck's window and progress bar painted black, as after a close.
void BlackenDeck(const WaveDeck& deck);

// The texts of the information view.
std::string DeckFileNameText(const WaveDeck& deck);                // the name from nameStart on
std::string DeckFormatText(const WaveDeck& deck);                  // "Stereo 44.100KHz 16-bits"
std::string DeckLengthText(const WaveDeck& deck);                  // "03:07.250"
std::string DeckPositionText(unsigned minutes, unsigned seconds);  // "01:05"
// The right edge of the bar's played part: bar x when nothing is shown.
int ProgressBarFillEdge(const WaveDeck& deck, unsigned positionMs);
