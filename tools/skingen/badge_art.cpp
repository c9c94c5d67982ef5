// The logo plates of the logo slot and the program's icon.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "tools/skingen/art.h"
#include "tools/skingen/metal.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/print.h"

namespace skingen {
namespace {

void Plate(QImage& image, const QColor& top, const QColor& bottom, std::uint32_t seed) {
  FillBrushedMetal(image, image.rect(), top, bottom, seed);
  QPainter p(&image);
  RaisedEdge(p, image.rect(), 70, 190);
}

void DrawDorvex(QImage& image, int) {
  Plate(image, QColor(30, 31, 35), QColor(18, 19, 22), 0xd0d0);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // A red swoosh under the name.
  QPainterPath swoosh;
  swoosh.moveTo(5, 24);
  swoosh.cubicTo(18, 19, 32, 19, 45, 21);
  swoosh.cubicTo(32, 21.5, 18, 22.5, 5, 24);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 36));
  p.drawPath(swoosh);
  Print(p, 25, 9, Anchor::Centre, QStringLiteral("DORVEX"), QColor(240, 242, 246), PrintFont(Type::Brand, 10));
  Print(p, 25, 27, Anchor::Centre, QStringLiteral("AUDIO"), palette::kPrintDim, PrintFont(Type::Caption, 5));
}

void DrawHolbrin(QImage& image, int) {
  Plate(image, QColor(24, 24, 27), QColor(12, 12, 14), 0x4011);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QColor gold(214, 178, 92);
  p.fillRect(6, 8, 38, 1, gold);
  p.fillRect(6, 26, 38, 1, gold);
  Print(p, 25, 13, Anchor::Centre, QStringLiteral("HOLBRIN"), gold, PrintFont(Type::BrandSerif, 9));
  Print(p, 25, 28, Anchor::Centre, QStringLiteral("SYSTEMS"), QColor(170, 146, 84), PrintFont(Type::Caption, 5));
}

void DrawBlankPlate(QImage& image, int) {
  Plate(image, palette::kMetalTop.darker(108), palette::kMetalBottom.darker(108), 0x0b1a);
}

// A small stack of units seen from the front, on a transparent ground.
void DrawIcon(QImage& image, int) {
  image = QImage(image.size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  struct Slab {
    int y, h;
    QColor lamp;
  };
  static const Slab kSlabs[] = {
      {6, 14, QColor(0, 255, 255)},
      {22, 10, QColor(255, 210, 0)},
      {34, 12, QColor(40, 220, 60)},
      {48, 10, QColor(0, 255, 255)},
  };
  for (const Slab& s : kSlabs) {
    const QRectF body(3, s.y, 58, s.h);
    QLinearGradient fill(0, s.y, 0, s.y + s.h);
    fill.setColorAt(0, QColor(96, 98, 104));
    fill.setColorAt(1, QColor(44, 46, 50));
    p.setPen(QPen(QColor(10, 10, 12), 1));
    p.setBrush(fill);
    p.drawRoundedRect(body.adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(QRectF(12, s.y + 3, 26, s.h - 6));
    p.setBrush(s.lamp);
    p.drawRect(QRectF(14, s.y + 4.5, 14, s.h - 9));
    p.setBrush(QColor(28, 29, 32));
    for (int k = 0; k < 3; ++k) p.drawRoundedRect(QRectF(42 + k * 6, s.y + 3, 5, s.h - 6), 1, 1);
  }
}

static const BitmapArt kArt[] = {
    {0, "OEMLOGOBMP", DrawDorvex, 0},
    {0, "HOLBRINBMP", DrawHolbrin, 0},
    {0, "NOLOGOBMP", DrawBlankPlate, 0},
    {0, "JOVRACKICON", DrawIcon, 0},
};

}  // namespace

std::span<const BitmapArt> BadgeArt() { return kArt; }

}  // namespace skingen
