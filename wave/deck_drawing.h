// SPDX-License-Identifier: GPL-3.0-or-later
// The small drawing steps every live part of the wave panel is made of.
//
// Thread: UI thread only.
#pragma once

#include "platform/window/gdi.h"
#include "rack/deck_types.h"

// A context of the main window for the wave panel's live parts; null while
// there is no window or the panel is hidden (its top is then another panel's).
DcHandle WavePanelDc();
void ReleaseWavePanelDc(DcHandle dc);

// Copies width x height of the resource bitmap, from its column sourceX, to
// (x, y); a bitmap that is not there draws nothing.
void CopyWaveBitmap(DcHandle dc, unsigned bitmapId, int x, int y, int width, int height, int sourceX = 0);
// Paints a rectangle of the panel (y from the panel's top) black.
void BlackenPanelRect(DcHandle dc, const DeckRect& r);
// Fills client (left, top) to (right, bottom) with a colour.
void FillClientRect(DcHandle dc, int left, int top, int right, int bottom, ColorRef color);
