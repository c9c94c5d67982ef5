// SPDX-License-Identifier: GPL-3.0-or-later
// The plinth under the rack "ZIRFOOTBMP": a dark strip with vent slots.

#include <QPainter>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/metal.h"
#include "tools/skingen/panel_art.h"

namespace skingen {

void DrawFooterPanel(QImage& image, int) {
  FillBrushedMetal(image, LogicalRect(image), QColor(36, 37, 41), QColor(22, 23, 25), 0x5f00);
  QPainter p(&image);
  RaisedEdge(p, LogicalRect(image), 55, 200);
  for (int x = 236; x < 346; x += 6) {
    p.fillRect(x, 3, 4, 3, QColor(6, 6, 7));
    Rule(p, x, 6, x + 3, 6, QColor(255, 255, 255, 30));
  }
  // Rubber feet at both ends.
  for (int x : {30, 531}) {
    p.fillRect(x, 2, 20, 5, QColor(14, 14, 16));
    Rule(p, x, 2, x + 19, 2, QColor(255, 255, 255, 22));
  }
}

}  // namespace skingen
