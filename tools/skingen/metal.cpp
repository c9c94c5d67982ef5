/*
 * Makes the metal of the faceplates and the light and dark edges that give it depth. PanelChassis
 * fills the plate and then the two ears with brushed metal, and only afterwards opens a painter
 * for seams, edges and screws, because the fill writes straight into the image's pixel rows. The
 * edge and screw functions work on the caller's painter and leave its state as they found it.
 */
#include "tools/skingen/metal.h"

#include <QRadialGradient>
#include <algorithm>
#include <cmath>
#include <vector>

#include "tools/skingen/noise.h"
#include "tools/skingen/palette.h"

namespace skingen {
namespace {

// Rounds before limiting, so 254.6 becomes 255, 260 also 255 and -3 becomes 0.
int Clamp8(double v) { return std::clamp(int(std::lround(v)), 0, 255); }

// A horizontally smeared noise row: long light and dark streaks like the
// marks of a brushing wheel.
std::vector<double> GrainRow(Noise& noise, int width) {
  const int kRadius = 7;
  const int kSpan = 2 * kRadius + 1;
  // Running sums of the noise, where entry i is the sum of the first i samples. The difference of
  // two entries 15 apart is then the sum of 15 neighbouring samples, so each pixel's mean costs
  // one subtraction. The extra 15 entries keep the last pixel's window inside the array.
  std::vector<double> prefix(width + kSpan, 0.0);
  for (std::size_t i = 1; i < prefix.size(); ++i) prefix[i] = prefix[i - 1] + noise.Signed();
  std::vector<double> row(width);
  for (int x = 0; x < width; ++x) row[x] = (prefix[x + kSpan] - prefix[x]) / kSpan;
  return row;
}

}  // namespace

void FillBrushedMetal(QImage& image, const QRect& area, const QColor& top, const QColor& bottom, std::uint32_t seed) {
  // Clipping to the image keeps the direct pixel writes below within its rows.
  const QRect r = area.intersected(image.rect());
  if (r.isEmpty()) return;
  Noise noise(seed);
  double rowDrift = 0;
  for (int y = r.top(); y <= r.bottom(); ++y) {
    // Runs from 0 on the first row to 1 on the last; in an area of 11 rows the sixth gets 0.5. A
    // single row would divide by zero and takes the top colour.
    const double t = r.height() > 1 ? double(y - r.top()) / (r.height() - 1) : 0.0;
    const double base[3] = {top.red() + (bottom.red() - top.red()) * t,
                            top.green() + (bottom.green() - top.green()) * t,
                            top.blue() + (bottom.blue() - top.blue()) * t};
    // Each row keeps 0.6 of the drift before it, so brightness wanders from row to row instead of
    // jumping. The drift, the streak and the pixels draw from one noise sequence, so changing the
    // order of these calls changes the grain for a given seed.
    rowDrift = 0.6 * rowDrift + 0.4 * noise.Signed() * 3.0;
    const std::vector<double> streak = GrainRow(noise, r.width());
    // Reads the row as 32-bit pixels, so the image must have such a format.
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const double grain = streak[x - r.left()] * 20.0 + noise.Signed() * 2.0 + rowDrift;
      line[x] = qRgb(Clamp8(base[0] + grain), Clamp8(base[1] + grain), Clamp8(base[2] + grain * 1.05));
    }
  }
}

// The four lines share no pixel, since a translucent pen would show a doubled corner. The top
// right and bottom left corners belong to the dark lines.
void RaisedEdge(QPainter& p, const QRect& r, int alphaLight, int alphaDark) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(255, 255, 255, alphaLight));
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
  p.setPen(QColor(0, 0, 0, alphaDark));
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom() - 1);
  p.restore();
}

// The alphas keep their order, light first, although the light now falls on the bottom and right.
void SunkenEdge(QPainter& p, const QRect& r, int alphaLight, int alphaDark) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(0, 0, 0, alphaDark));
  p.drawLine(r.left(), r.top(), r.right() - 1, r.top());
  p.drawLine(r.left(), r.top() + 1, r.left(), r.bottom() - 1);
  p.setPen(QColor(255, 255, 255, alphaLight));
  p.drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  p.drawLine(r.right(), r.top(), r.right(), r.bottom() - 1);
  p.restore();
}

void Screw(QPainter& p, const QPointF& c, double slotDegrees) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  // Countersink: a dark ring with a lit lower rim.
  p.setBrush(QColor(0, 0, 0, 150));
  p.drawEllipse(c, 3.9, 3.9);
  p.setBrush(QColor(255, 255, 255, 40));
  // Shifted down and to the right, so that it shows past the head on that side only.
  p.drawEllipse(c + QPointF(0.35, 0.45), 3.6, 3.6);
  QRadialGradient head(c + QPointF(-1.1, -1.3), 4.2);
  head.setColorAt(0.0, QColor(176, 179, 185));
  head.setColorAt(0.55, QColor(104, 107, 113));
  head.setColorAt(1.0, QColor(52, 54, 58));
  p.setBrush(head);
  p.drawEllipse(c, 3.0, 3.0);
  // Moving the origin to the centre first makes the cross slot turn about the screw itself.
  p.translate(c);
  p.rotate(slotDegrees);
  p.setPen(QPen(QColor(22, 22, 25), 0.95, Qt::SolidLine, Qt::FlatCap));
  p.drawLine(QPointF(-2.1, 0), QPointF(2.1, 0));
  p.drawLine(QPointF(0, -2.1), QPointF(0, 2.1));
  p.restore();
}

void PanelChassis(QImage& image, std::uint32_t seed) {
  const int w = image.width();
  const int h = image.height();
  FillBrushedMetal(image, image.rect(), palette::kMetalTop, palette::kMetalBottom, seed);
  const int kEar = 12;
  // Each ear gets a seed of its own, so its grain repeats neither the plate's nor the other ear's.
  FillBrushedMetal(image, QRect(0, 0, kEar, h), palette::kEar.lighter(112), palette::kEar, seed ^ 0x51);
  FillBrushedMetal(image, QRect(w - kEar, 0, kEar, h), palette::kEar.lighter(112), palette::kEar, seed ^ 0xa7);
  QPainter p(&image);
  // The ears are separate brackets: a dark seam and a lit lip on the plate.
  p.setPen(QColor(0, 0, 0, 170));
  p.drawLine(kEar, 1, kEar, h - 2);
  // The right ear starts at w - 12, so this is the last plate column, the mirror of column 12 on
  // the left.
  p.drawLine(w - kEar - 1, 1, w - kEar - 1, h - 2);
  p.setPen(QColor(255, 255, 255, 38));
  p.drawLine(kEar + 1, 1, kEar + 1, h - 2);
  p.drawLine(w - kEar - 2, 1, w - kEar - 2, h - 2);
  RaisedEdge(p, image.rect(), 85, 200);
  RaisedEdge(p, image.rect().adjusted(1, 1, -1, -1), 30, 90);
  // At a height of 30 the upper and lower screws are 15 pixels apart; on lower panels they would
  // crowd together.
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
