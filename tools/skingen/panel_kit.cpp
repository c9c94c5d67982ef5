// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/panel_kit.h"

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/fixtures.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/print.h"

namespace skingen {

// Adds the parts that faceplates have in common, drawing with the caller's painter over an
// existing plate. Key positions come from the rack layout, lettering from Print and finished
// bitmaps from RenderBitmap at the painter's own scale, so that a stamped piece has the plate's
// resolution.
void Stamp(QPainter& p, int id, int x, int y) { p.drawImage(x, y, RenderBitmap(id, ScaleOf(p))); }

void PrintKeyWells(QPainter& p, Unit unit, int except) {
  for (const KeySpot& key : KeySpots()) {
    if (key.unit == unit && key.command != except) KeyWell(p, QRect(key.x, key.y, key.width, key.height));
  }
}

void PrintCloseWell(QPainter& p, int unitHeight, const char* line1, const char* line2) {
  const QRect key = CloseKeyRect(unitHeight);
  KeyWell(p, key);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // The badge's ground covers the key's whole area, so it must follow the well and precede the
  // lettering.
  p.fillRect(key, QColor(20, 21, 24));
  const QFont big = PrintFont(Type::Brand, 11);
  const QFont small = PrintFont(Type::Caption, 6);
  const int mid = key.center().x() + 1;
  Print(p, mid, key.top() + 7, Anchor::Centre, QString::fromLatin1(line1), palette::kPrintDim, big);
  Print(p, mid, key.top() + 21, Anchor::Centre, QString::fromLatin1(line2), QColor(110, 113, 120), small);
  p.restore();
}

void PrintGroupCaption(QPainter& p, int left, int right, int capTop, const char* text) {
  const QFont font = PrintFont(Type::Caption, 7);
  const QString caption = QString::fromLatin1(text);
  const int mid = (left + right) / 2;
  // The width Print returns sets where the rules on both sides must stop.
  const int width = Print(p, mid, capTop, Anchor::Centre, caption, palette::kPrint, font);
  const QColor ink(150, 153, 160, 150);
  const int y = capTop + 2;
  const int gap = 4;
  // A rule is left out when the caption leaves no room. For 447 to 500 and a width of 30, mid is
  // 473 and the left rule runs from 448 to 454.
  if (mid - width / 2 - gap > left + 1) {
    Rule(p, left + 1, y, mid - width / 2 - gap, y, ink);
    Rule(p, left + 1, y, left + 1, y + 3, ink);
  }
  // Print starts the text at mid - width / 2, so an odd width has its extra pixel on the right: 31
  // gives 15 and 16.
  if (mid + (width + 1) / 2 + gap < right - 1) {
    Rule(p, mid + (width + 1) / 2 + gap, y, right - 1, y, ink);
    Rule(p, right - 1, y, right - 1, y + 3, ink);
  }
}

}  // namespace skingen
