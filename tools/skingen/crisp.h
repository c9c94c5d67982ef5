// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One-pixel rules and outlines on whole pixels at every scale. A pen one
// pixel wide is centred on its line, so at a scale of 2 or 3 it would
// straddle the pixel row it stands for; these fill that row instead.

#include <QColor>
#include <QPainter>
#include <QRect>
#include <algorithm>

namespace skingen {

// A horizontal or vertical rule from (x0, y0) to (x1, y1), both ends included.
inline void Rule(QPainter& p, int x0, int y0, int x1, int y1, const QColor& colour) {
  p.fillRect(QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1))), colour);
}

// What drawRect(r) draws with a one-pixel pen: the rows and columns at
// r.left(), r.top(), r.left() + r.width() and r.top() + r.height().
inline void Outline(QPainter& p, const QRect& r, const QColor& colour) {
  const int right = r.left() + r.width();
  const int bottom = r.top() + r.height();
  Rule(p, r.left(), r.top(), right, r.top(), colour);
  Rule(p, r.left(), bottom, right, bottom, colour);
  Rule(p, r.left(), r.top() + 1, r.left(), bottom - 1, colour);
  Rule(p, right, r.top() + 1, right, bottom - 1, colour);
}

}  // namespace skingen
