// SPDX-License-Identifier: GPL-3.0-or-later
// The pieces of the deck's display that the seek steps draw on their own.
//
// Thread: UI thread.
#pragma once

// The position text and the progress bar for a position in milliseconds, in
// the information view; nothing without a file or with the panel off.
void DrawMidiPositionAt(unsigned positionMs);
