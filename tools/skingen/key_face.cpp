// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/key_face.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <cmath>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/print.h"

namespace skingen {
namespace {

// Paints one key face in layers: well colour, rounded body with its edge lines, then symbol and
// word. DrawKeyFace works out where the symbol and the word go before it draws either, and calls
// Body for the rubber, SymbolColour for the ink and Glow for the lit record key. The down flag
// darkens the body, swaps the edge lines and shifts the print. All measures are logical pixels, so
// the layout is the same at every scale.
void Body(QPainter& p, const QSize& size, bool down) {
  // A 52 x 23 key gives 23 / 6 = 3.83, cut to 3.5, and so an inset of 4 below.
  const double radius = std::clamp(std::min(size.width(), size.height()) / 6.0, 1.5, 3.5);
  const QRectF body(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
  QLinearGradient fill(0, 0, 0, size.height());
  fill.setColorAt(0.0, down ? palette::kKeyDownTop : palette::kKeyTop);
  fill.setColorAt(1.0, down ? palette::kKeyDownBottom : palette::kKeyBottom);
  p.setPen(QPen(QColor(6, 6, 7), 1.0));
  p.setBrush(fill);
  p.drawRoundedRect(body, radius, radius);

  const int w = size.width();
  const int h = size.height();
  const int inset = int(std::ceil(radius));
  // A raised key is light along the top and left and dark along the bottom and right. The lines
  // stop short of the rounded corners: 4 to 47 on a key 52 wide.
  if (!down) {
    Rule(p, inset, 1, w - 1 - inset, 1, QColor(255, 255, 255, 70));
    Rule(p, 1, inset, 1, h - 1 - inset, QColor(255, 255, 255, 26));
    Rule(p, inset, h - 2, w - 1 - inset, h - 2, QColor(0, 0, 0, 110));
    Rule(p, w - 2, inset, w - 2, h - 1 - inset, QColor(0, 0, 0, 60));
  } else {
    // The shadow lines reach one pixel further at each end than those of a raised key, 3 to 48 on
    // the same key.
    Rule(p, inset - 1, 1, w - inset, 1, QColor(0, 0, 0, 150));
    Rule(p, 2, 2, w - 3, 2, QColor(0, 0, 0, 80));
    Rule(p, 1, inset - 1, 1, h - inset, QColor(0, 0, 0, 110));
    Rule(p, inset, h - 2, w - 1 - inset, h - 2, QColor(255, 255, 255, 18));
  }
}

// RecordLit has one colour for both states, whereas Record darkens when pressed.
QColor SymbolColour(const KeyLook& look, bool down) {
  if (look.tone == KeyTone::Record) return down ? palette::kRecordRed.darker(125) : palette::kRecordRed;
  if (look.tone == KeyTone::RecordLit) return QColor(255, 70, 50);
  return down ? palette::kKeyPrintDown : palette::kKeyPrint;
}

void Glow(QPainter& p, const QPointF& c, double radius) {
  QRadialGradient glow(c, radius);
  glow.setColorAt(0.0, QColor(255, 60, 40, 170));
  glow.setColorAt(0.5, QColor(255, 40, 20, 70));
  // Fully transparent at the rim, so the ellipse shows no edge.
  glow.setColorAt(1.0, QColor(255, 40, 20, 0));
  p.setPen(Qt::NoPen);
  p.setBrush(glow);
  p.drawEllipse(c, radius, radius);
}

}  // namespace

void DrawKeyFace(QImage& image, bool down, const KeyLook& look) {
  // This colour remains visible outside the rounded corners, which is how they blend into the well
  // on the panel.
  image.fill(palette::kWell);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  Body(p, LogicalSize(image), down);

  const double shift = down ? 1.0 : 0.0;
  const double w = LogicalSize(image).width();
  const double h = LogicalSize(image).height();
  const QColor ink = down ? palette::kKeyPrintDown : palette::kKeyPrint;
  const QColor symbolInk = SymbolColour(look, down);
  const QString text = look.text != nullptr ? QString::fromLatin1(look.text) : QString();
  const QFont font = text.isEmpty() ? QFont() : PrintFont(Type::CaptionBold, look.textPixels);
  const int textWidth = text.isEmpty() ? 0 : PrintWidth(text, font);
  const int capHeight = !text.isEmpty() ? int(std::round(QFontMetricsF(font).capHeight())) : 0;
  const bool hasSymbol = look.symbol != Symbol::None;

  // Both a symbol and a word: side by side on wide keys, stacked on narrow.
  QPointF symbolCentre(w / 2 + shift, h / 2 + shift);
  // These positions suit a symbol or a word alone. With both present, each branch below replaces
  // just the ones it needs to.
  int textX = int(std::lround(w / 2 + shift));
  int textTop = int(std::lround((h - capHeight) / 2.0 + shift));
  Anchor textAnchor = Anchor::Centre;
  if (hasSymbol && !text.isEmpty()) {
    // A 52 x 23 key counts as wide, since 52 is at least 46.
    if (w >= 2 * h) {
      const double symbolWidth = look.symbolSize * 1.1;
      const double gap = 4;
      const double left = std::round((w - symbolWidth - gap - textWidth) / 2);
      symbolCentre = QPointF(left + symbolWidth / 2 + shift, h / 2 + shift);
      textX = int(left + symbolWidth + gap + shift);
      textAnchor = Anchor::Left;
    } else {
      // Symbol, a gap of 4 and the capitals are centred as one block, so a longer word does not
      // change the heights.
      const double total = look.symbolSize + 4 + capHeight;
      const double top = std::round((h - total) / 2);
      symbolCentre = QPointF(w / 2 + shift, top + look.symbolSize / 2 + shift);
      textTop = int(top + look.symbolSize + 4 + shift);
    }
  }
  // The glow goes under the symbol and the pale core over it. For a symbol of size 10 the glow's
  // radius is 11.5 and the core's size 4.5.
  if (look.tone == KeyTone::RecordLit) Glow(p, symbolCentre, look.symbolSize * 1.15);
  if (hasSymbol) DrawSymbol(p, look.symbol, symbolCentre, look.symbolSize, symbolInk);
  if (look.tone == KeyTone::RecordLit) {
    DrawSymbol(p, look.symbol, symbolCentre, look.symbolSize * 0.45, QColor(255, 190, 170));
  }
  // The word takes the plain key ink even where the symbol is red, as on the SYNC.REC key.
  if (!text.isEmpty()) Print(p, textX, textTop, textAnchor, text, ink, font);
}

}  // namespace skingen
