// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Seven-segment LED figures for the CD display; unlit segments glow faintly
// so that a digit copied over the printed 88 88:88 shows no seam.

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace skingen {

// Segment bits: a top, b upper right, c lower right, d bottom, e lower left,
// f upper left, g middle.
enum : unsigned {
  kSegA = 1,
  kSegB = 2,
  kSegC = 4,
  kSegD = 8,
  kSegE = 16,
  kSegF = 32,
  kSegG = 64,
  kSegAll = 127,
};

unsigned SegmentsOfDigit(int digit);

// One 16 x 23 figure with its top left corner at `origin`.
void DrawLedFigure(QPainter& p, const QPointF& origin, unsigned lit);

// The two dots between minutes and seconds, for a figure cell at `origin`
// whose left edge is where the colon stands.
void DrawLedColon(QPainter& p, const QPointF& origin);

}  // namespace skingen
