// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Steps every unit's faceplate shares: the wells under its keys, the badge
// in the close key's well, copies of live pieces printed where they go.

#include <QImage>
#include <QPainter>

#include "tools/skingen/rack_layout.h"

namespace skingen {

// Copies the finished picture of bitmap `id` to (x, y).
void Stamp(QPainter& p, int id, int x, int y);

// A well under every key the unit carries but `except`.
void PrintKeyWells(QPainter& p, Unit unit, int except = 0);

// The close key's well at the unit's lower left, holding the unit's badge
// (its name in two lines), which the key hides when the unit is lowest.
void PrintCloseWell(QPainter& p, int unitHeight, const char* line1, const char* line2);

// A caption centred above a group of keys, with thin rules out to its ends.
void PrintGroupCaption(QPainter& p, int left, int right, int capTop, const char* text);

}  // namespace skingen
