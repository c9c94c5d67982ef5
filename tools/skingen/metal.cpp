// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/metal.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/noise.h"
#include "tools/skingen/palette.h"

namespace skingen {
namespace {

// Fills plates with brushed metal pixel by pixel, then draws edges and screws over them with a
// painter. Seeded noise, smeared sideways, is added to a vertical colour blend, so the same seed,
// size and colours give the same pixels. PanelChassis sets the order: the whole plate, the two
// ears over it, then seams, bevels and screws. The fills write scan lines directly, so they finish
// before the painter is opened.
int Clamp8(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// A horizontally smeared noise row: long light and dark streaks like the
// marks of a brushing wheel, as long at every scale and finer at a larger one.
std::vector<double> GrainRow(Noise& noise, int width, int scale) {
  // The radius grows with the scale to keep a streak's length on the panel: the window is 15
  // pixels at scale 1 and 29 at scale 2.
  const int kRadius = 7 * scale;
  const int kSpan = 2 * kRadius + 1;
  // Entry i holds the sum of the first i samples, so each average takes two lookups. The highest
  // index read, width - 1 + kSpan, is the last entry.
  std::vector<double> prefix(width + kSpan, 0.0);
  for (std::size_t i = 1; i < prefix.size(); ++i) prefix[i] = prefix[i - 1] + noise.Signed();
  std::vector<double> row(width);
  for (int x = 0; x < width; ++x) row[x] = (prefix[x + kSpan] - prefix[x]) / kSpan;
  return row;
}

}  // namespace

void FillBrushedMetal(QImage& image, const QRect& area, const QColor& top, const QColor& bottom, std::uint32_t seed) {
  // The grain is drawn in the image's own pixels, one grain per pixel.
  const int scale = ScaleOf(image);
  // Clipping here keeps the scan line writes below inside the image.
  const QRect logical = area.intersected(LogicalRect(image));
  const QRect r(logical.topLeft() * scale, logical.size() * scale);
  if (r.isEmpty()) return;
  Noise noise(seed);
  double rowDrift = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    // t reaches 1 on the last row; a single row takes the top colour, which avoids dividing by
    // zero.
    const double t = r.height() > 1 ? double(y - r.top()) / (r.height() - 1) : 0.0;
    const double base[3] = {top.red() + (bottom.red() - top.red()) * t,
                            top.green() + (bottom.green() - top.green()) * t,
                            top.blue() + (bottom.blue() - top.blue()) * t};
    // Each row keeps 0.6 of the last drift and adds at most about 1.2, so the drift stays within
    // about 3 levels and neighbouring rows vary together.
    rowDrift = 0.6 * rowDrift + 0.4 * noise.Signed() * 3.0;
    const std::vector<double> streak = GrainRow(noise, r.width(), scale);
    // The cast needs an image format of 32 bits per pixel.
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const double grain = streak[x - r.left()] * 20.0 + noise.Signed() * 2.0 + rowDrift;
      line[x] = qRgb(Clamp8(base[0] + grain), Clamp8(base[1] + grain), Clamp8(base[2] + grain * 1.05));
    }
  }
}

// The four runs share no end point, so the translucent inks do not double up at a corner. The top
// right and bottom left corners both go to the dark pair.
void RaisedEdge(QPainter& p, const QRect& r, int alphaLight, int alphaDark) {
  const QColor light(255, 255, 255, alphaLight);
  const QColor dark(0, 0, 0, alphaDark);
  Rule(p, r.left(), r.top(), r.right() - 1, r.top(), light);
  Rule(p, r.left(), r.top() + 1, r.left(), r.bottom() - 1, light);
  Rule(p, r.left(), r.bottom(), r.right(), r.bottom(), dark);
  Rule(p, r.right(), r.top(), r.right(), r.bottom() - 1, dark);
}

void SunkenEdge(QPainter& p, const QRect& r, int alphaLight, int alphaDark) {
  const QColor light(255, 255, 255, alphaLight);
  const QColor dark(0, 0, 0, alphaDark);
  Rule(p, r.left(), r.top(), r.right() - 1, r.top(), dark);
  Rule(p, r.left(), r.top() + 1, r.left(), r.bottom() - 1, dark);
  Rule(p, r.left(), r.bottom(), r.right(), r.bottom(), light);
  Rule(p, r.right(), r.top(), r.right(), r.bottom() - 1, light);
}

void Screw(QPainter& p, const QPointF& c, double slotDegrees) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  // Countersink: a dark ring with a lit lower rim.
  p.setBrush(QColor(0, 0, 0, 150));
  p.drawEllipse(c, 3.9, 3.9);
  p.setBrush(QColor(255, 255, 255, 40));
  p.drawEllipse(c + QPointF(0.35, 0.45), 3.6, 3.6);
  QRadialGradient head(c + QPointF(-1.1, -1.3), 4.2);
  head.setColorAt(0.0, QColor(176, 179, 185));
  head.setColorAt(0.55, QColor(104, 107, 113));
  head.setColorAt(1.0, QColor(52, 54, 58));
  p.setBrush(head);
  p.drawEllipse(c, 3.0, 3.0);
  p.translate(c);
  p.rotate(slotDegrees);
  p.setPen(QPen(QColor(22, 22, 25), 0.95, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(-2.1, 0), QPointF(2.1, 0));
  p.drawLine(QPointF(0, -2.1), QPointF(0, 2.1));
  p.restore();
}

void PanelChassis(QImage& image, std::uint32_t seed) {
  const int w = LogicalSize(image).width();
  const int h = LogicalSize(image).height();
  FillBrushedMetal(image, LogicalRect(image), palette::kMetalTop, palette::kMetalBottom, seed);
  const int kEar = 12;
  FillBrushedMetal(image, QRect(0, 0, kEar, h), palette::kEar.lighter(112), palette::kEar, seed ^ 0x51);
  FillBrushedMetal(image, QRect(w - kEar, 0, kEar, h), palette::kEar.lighter(112), palette::kEar, seed ^ 0xa7);
  QPainter p(&image);
  // The ears are separate brackets: a dark seam and a lit lip on the plate.
  Rule(p, kEar, 1, kEar, h - 2, QColor(0, 0, 0, 170));
  // The right ear starts at w - kEar, so its seam is the plate column just before it: for w = 100
  // the seams are at 12 and 87, the lips at 13 and 86.
  Rule(p, w - kEar - 1, 1, w - kEar - 1, h - 2, QColor(0, 0, 0, 170));
  Rule(p, kEar + 1, 1, kEar + 1, h - 2, QColor(255, 255, 255, 38));
  Rule(p, w - kEar - 2, 1, w - kEar - 2, h - 2, QColor(255, 255, 255, 38));
  RaisedEdge(p, LogicalRect(image), 85, 200);
  RaisedEdge(p, LogicalRect(image).adjusted(1, 1, -1, -1), 30, 90);
  // At h = 30 the screw centres lie at 7.5 and 22.5; a lower plate gets no screws.
  if (h >= 30) {
    const double yTop = 7.5;
    const double yBottom = h - 7.5;
    Screw(p, QPointF(6, yTop), 20);
    Screw(p, QPointF(w - 6, yTop), 65);
    Screw(p, QPointF(6, yBottom), 110);
    Screw(p, QPointF(w - 6, yBottom), 35);
  }
}

}  // namespace skingen
