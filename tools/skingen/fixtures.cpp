// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/fixtures.h"

#include "tools/skingen/metal.h"
#include "tools/skingen/palette.h"

namespace skingen {

// Draws the recesses and frames that other drawings place on a panel. Each function takes the
// rectangle of the thing it surrounds and grows it outwards, except PrintedFrame, which stays
// inside its rectangle. Larger areas are painted first and smaller ones over them, and painter
// state is saved and restored, so a caller's settings survive.
void KeyWell(QPainter& p, const QRect& key) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect hole = key.adjusted(-1, -1, 1, 1);
  p.fillRect(hole, palette::kWell);
  SunkenEdge(p, hole.adjusted(-1, -1, 1, 1), 55, 170);
  p.restore();
}

void DisplayWindow(QPainter& p, const QRect& glass, int bezel) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  // With a bezel of 3 the frame reaches 4 pixels beyond the glass: a 224 x 88 glass gets a 232 x
  // 96 outer rectangle.
  const QRect outer = glass.adjusted(-bezel - 1, -bezel - 1, bezel + 1, bezel + 1);
  SunkenEdge(p, outer, 50, 160);
  p.fillRect(outer.adjusted(1, 1, -1, -1), palette::kBezel);
  RaisedEdge(p, outer.adjusted(1, 1, -1, -1), 22, 60);
  const QRect lip = glass.adjusted(-1, -1, 1, 1);
  SunkenEdge(p, lip, 45, 255);
  // Pure black: the program paints a cleared window black and must match.
  p.fillRect(glass, palette::kGlass);
  p.restore();
}

void LampSocket(QPainter& p, const QRect& lamp) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  const QRect ring = lamp.adjusted(-1, -1, 1, 1);
  p.fillRect(ring, QColor(8, 8, 9));
  SunkenEdge(p, ring.adjusted(-1, -1, 1, 1), 50, 120);
  p.restore();
}

void PrintedFrame(QPainter& p, const QRect& r, const QColor& colour, int radius) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, 1.0));
  // The half pixel inset centres the one-pixel pen on the outermost pixels of r, so that the line
  // neither spills out nor blurs over two rows.
  p.drawRoundedRect(QRectF(r).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
  p.restore();
}

}  // namespace skingen
