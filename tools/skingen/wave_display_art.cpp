// SPDX-License-Identifier: GPL-3.0-or-later
// The live pieces of the cassette decks: the turning reel and the deck lamps.

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "tools/skingen/art.h"

namespace skingen {
namespace {

constexpr int kSuper = 4;  // drawn large and scaled down for smooth edges

// A compact cassette's reel as seen through the shell's window: the wound
// tape, a glossy dark brown pack with its winding rings, on a white hub
// whose six teeth grip the deck's spindle and whose six spokes carry the
// pack. Hub and spokes share a sixfold symmetry, so turning 15 degrees a
// frame the four frames loop seamlessly. The centre is column 29, where the
// decks cut the frame in half.
void DrawReel(QImage& image, int frame) {
  const int scale = ScaleOf(image);
  QImage big(image.width() * kSuper, image.height() * kSuper, QImage::Format_RGB32);
  big.fill(Qt::black);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(kSuper * scale, kSuper * scale);
    const QPointF c(29.5, 21.5);
    p.setPen(Qt::NoPen);
    // The pack: oxide brown, darker at its edge, lit from the upper left.
    QRadialGradient pack(c, 20.5);
    pack.setColorAt(0.0, QColor(58, 38, 26));
    pack.setColorAt(0.55, QColor(84, 56, 36));
    pack.setColorAt(0.92, QColor(70, 46, 30));
    pack.setColorAt(1.0, QColor(34, 22, 15));
    p.setBrush(pack);
    p.drawEllipse(c, 20.5, 20.5);
    p.setBrush(Qt::NoBrush);
    for (double r = 11.0; r < 20.0; r += 1.6) {
      p.setPen(QPen(QColor(20, 12, 8, 70), 0.35));
      p.drawEllipse(c, r, r);
    }
    // The sheen of the pack's face: a soft arc of light that stays where the
    // light is while the reel turns.
    QPen sheen(QColor(190, 150, 110, 70), 2.2);
    sheen.setCapStyle(Qt::RoundCap);
    p.setPen(sheen);
    p.drawArc(QRectF(c.x() - 16, c.y() - 16, 32, 32), 100 * 16, 60 * 16);
    p.setPen(QPen(QColor(230, 200, 160, 60), 1.0));
    p.drawArc(QRectF(c.x() - 18.5, c.y() - 18.5, 37, 37), 115 * 16, 35 * 16);
    p.setPen(Qt::NoPen);

    p.save();
    p.translate(c);
    p.rotate(frame * 15.0);
    // The hub: a white ring with six spokes out to the pack's core.
    QRadialGradient hub(QPointF(-2.5, -2.5), 11.5);
    hub.setColorAt(0.0, QColor(246, 246, 242));
    hub.setColorAt(1.0, QColor(170, 170, 166));
    p.setBrush(hub);
    p.drawEllipse(QPointF(0, 0), 9.6, 9.6);
    for (int i = 0; i < 6; ++i) {
      p.save();
      p.rotate(i * 60.0 + 30.0);
      p.setBrush(QColor(40, 26, 18));  // the pack seen between two spokes
      p.drawEllipse(QPointF(0, -8.0), 1.15, 1.15);
      p.restore();
    }
    p.setPen(QPen(QColor(120, 120, 118), 0.4));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(0, 0), 9.6, 9.6);
    p.setPen(Qt::NoPen);
    // The drive hole and the six teeth that reach into it.
    p.setBrush(QColor(10, 10, 12));
    p.drawEllipse(QPointF(0, 0), 5.4, 5.4);
    for (int i = 0; i < 6; ++i) {
      p.save();
      p.rotate(i * 60.0);
      p.setBrush(QColor(226, 226, 222));
      p.drawPolygon(QPolygonF({QPointF(-1.3, -5.7), QPointF(1.3, -5.7), QPointF(0.75, -3.3), QPointF(-0.75, -3.3)}));
      p.restore();
    }
    p.restore();
  }
  image =
      big.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation).convertToFormat(QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
}

enum LampLook { kGreen, kDark, kRed };

void DrawDeckLamp(QImage& image, int look) {
  static const QColor kFace[][3] = {
      // top, body, rim
      {QColor(170, 255, 160), QColor(40, 220, 60), QColor(14, 90, 24)},
      {QColor(62, 66, 64), QColor(36, 40, 38), QColor(20, 22, 21)},
      {QColor(255, 170, 150), QColor(240, 38, 26), QColor(110, 14, 8)},
  };
  image.fill(Qt::black);
  QPainter p(&image);
  p.fillRect(0, 0, 9, 5, kFace[look][2]);
  p.fillRect(1, 1, 7, 3, kFace[look][1]);
  p.fillRect(2, 1, 5, 1, kFace[look][0]);
  // Corners stay dark so the lamp reads as a rounded lens.
  for (QPoint corner : {QPoint(0, 0), QPoint(8, 0), QPoint(0, 4), QPoint(8, 4)}) {
    p.fillRect(QRect(corner, QSize(1, 1)), QColor(8, 8, 9));
  }
}

static const BitmapArt kArt[] = {
    {247, nullptr, DrawReel, 0},        {248, nullptr, DrawReel, 1},          {249, nullptr, DrawReel, 2},
    {250, nullptr, DrawReel, 3},        {187, nullptr, DrawDeckLamp, kGreen}, {188, nullptr, DrawDeckLamp, kDark},
    {259, nullptr, DrawDeckLamp, kRed},
};

}  // namespace

std::span<const BitmapArt> WaveDisplayArt() { return kArt; }

}  // namespace skingen
