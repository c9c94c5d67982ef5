// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/print.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <cmath>

namespace skingen {
namespace {

// Sets the outline lettering printed on plates and keys. LoadPrintFonts must run first, because
// PrintFont asks for a family by name and Qt would otherwise substitute another font if the system
// lacks it. Print then measures with the same font it draws with, so anchoring and the returned
// width agree.
static const char* const kFontFiles[] = {
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSans-BoldItalic.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-Bold.ttf",
};

struct TypeRow {
  Type type;
  const char* family;
  bool bold;
  bool italic;
  double spacing;  // extra pixels between letters, for the small-caps look
};

static const TypeRow kTypes[] = {
    {Type::Caption, "Liberation Sans", false, false, 0.6},
    {Type::CaptionBold, "Liberation Sans", true, false, 0.5},
    {Type::Brand, "Liberation Sans", true, true, 0.3},
    {Type::BrandSerif, "Liberation Serif", true, false, 0.6},
};

}  // namespace

bool LoadPrintFonts() {
  bool ok = true;
  for (const char* file : kFontFiles) {
    // A failure does not stop the loop: the remaining files are still registered, and the result
    // is false if one or more failed.
    if (QFontDatabase::addApplicationFont(QString::fromLatin1(file)) < 0) ok = false;
  }
  return ok;
}

QFont PrintFont(Type type, int pixelSize) {
  for (const TypeRow& row : kTypes) {
    if (row.type != type) continue;
    QFont font(QString::fromLatin1(row.family));
    font.setPixelSize(pixelSize);
    font.setBold(row.bold);
    font.setItalic(row.italic);
    // The spacing is in pixels and does not grow with the font size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, row.spacing);
    // Vertical hinting only: crisp capitals without rounding each advance.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(QFont::PreferAntialias);
    font.setKerning(true);
    return font;
  }
  return QFont();
}

int PrintWidth(const QString& text, const QFont& font) {
  // Qt adds the spacing after the last letter too, which would push centred text to the left. Four
  // letters at 0.6 carry 2.4, of which 1.8 counts.
  return int(std::lround(QFontMetricsF(font).horizontalAdvance(text) - font.letterSpacing()));
}

int Print(QPainter& p, int x, int capTop, Anchor anchor, const QString& text, const QColor& colour, const QFont& font) {
  const QFontMetricsF metrics(font);
  const int width = PrintWidth(text, font);
  int left = x;
  if (anchor == Anchor::Centre) left = x - width / 2;
  if (anchor == Anchor::Right) left = x - width;
  // The cap height is rounded so that the baseline falls on a whole pixel and capitals start at
  // about capTop.
  const double baseline = capTop + std::round(metrics.capHeight());
  p.save();
  p.setFont(font);
  p.setPen(colour);
  p.drawText(QPointF(left, baseline), text);
  p.restore();
  return width;
}

}  // namespace skingen
