// The live pieces of the cassette decks: the turning reel and the deck lamps.

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <cmath>

#include "tools/skingen/art.h"

namespace skingen {
namespace {

constexpr int kSuper = 4;  // drawn large and scaled down for smooth edges

// The reel turns a quarter of its spoke spacing per frame, so four frames
// loop seamlessly; its centre is column 29, where the decks cut it in half.
void DrawReel(QImage& image, int frame) {
  QImage big(image.width() * kSuper, image.height() * kSuper, QImage::Format_RGB32);
  big.fill(Qt::black);
  {
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(kSuper, kSuper);
    const QPointF c(29.5, 21.5);
    p.setPen(Qt::NoPen);
    // The wound tape: dark brown with faint winding rings.
    QRadialGradient pack(c, 20.5);
    pack.setColorAt(0.0, QColor(70, 48, 34));
    pack.setColorAt(0.8, QColor(88, 60, 40));
    pack.setColorAt(1.0, QColor(52, 36, 26));
    p.setBrush(pack);
    p.drawEllipse(c, 20.5, 20.5);
    p.setBrush(Qt::NoBrush);
    for (double r = 11.5; r < 20; r += 2.2) {
      p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
      p.drawEllipse(c, r, r);
    }
    // The white hub: three teeth reach into its drive hole and three round
    // windows between them, which is what the eye follows as it turns.
    p.setPen(Qt::NoPen);
    QRadialGradient hub(c - QPointF(2, 2), 11);
    hub.setColorAt(0.0, QColor(240, 241, 244));
    hub.setColorAt(1.0, QColor(156, 158, 164));
    p.setBrush(hub);
    p.drawEllipse(c, 10.0, 10.0);
    p.setBrush(QColor(14, 14, 16));
    p.drawEllipse(c, 5.6, 5.6);
    p.save();
    p.translate(c);
    p.rotate(frame * 30.0);
    for (int i = 0; i < 3; ++i) {
      p.setBrush(QColor(214, 216, 222));
      p.drawPolygon(QPolygonF({QPointF(-1.5, -5.9), QPointF(1.5, -5.9), QPointF(0.9, -3.2), QPointF(-0.9, -3.2)}));
      p.rotate(60);
      p.setBrush(QColor(20, 20, 22));
      p.drawEllipse(QPointF(0, -7.9), 1.5, 1.5);
      p.rotate(60);
    }
    p.restore();
  }
  image = big.scaled(image.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
              .convertToFormat(QImage::Format_RGB32);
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
    image.setPixel(corner, QColor(8, 8, 9).rgb());
  }
}

static const BitmapArt kArt[] = {
    {247, nullptr, DrawReel, 0},
    {248, nullptr, DrawReel, 1},
    {249, nullptr, DrawReel, 2},
    {250, nullptr, DrawReel, 3},
    {187, nullptr, DrawDeckLamp, kGreen},
    {188, nullptr, DrawDeckLamp, kDark},
    {259, nullptr, DrawDeckLamp, kRed},
};

}  // namespace

std::span<const BitmapArt> WaveDisplayArt() { return kArt; }

}  // namespace skingen
