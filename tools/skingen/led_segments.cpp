// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/led_segments.h"

#include <QPolygonF>
#include <iterator>

#include "tools/skingen/palette.h"

namespace skingen {
namespace {

// Draws seven-segment figures and the colon from a handful of measurements. SegmentsOfDigit turns
// a digit into a set of segment bits through kDigits, and DrawLedFigure walks kShapes, testing
// each shape's bit to choose the bright or the ghost colour. Every corner passes through Slant, so
// the whole figure leans by one constant.
static const unsigned kDigits[] = {
    kSegA | kSegB | kSegC | kSegD | kSegE | kSegF,  // 0
    kSegB | kSegC,                                  // 1
    kSegA | kSegB | kSegG | kSegE | kSegD,          // 2
    kSegA | kSegB | kSegG | kSegC | kSegD,          // 3
    kSegF | kSegG | kSegB | kSegC,                  // 4
    kSegA | kSegF | kSegG | kSegC | kSegD,          // 5
    kSegA | kSegF | kSegG | kSegE | kSegC | kSegD,  // 6
    kSegA | kSegB | kSegC,                          // 7
    kSegAll,                                        // 8
    kSegA | kSegB | kSegC | kSegD | kSegF | kSegG,  // 9
};
// SegmentsOfDigit indexes the table with 0 to 9 and relies on all ten being there.
static_assert(std::size(kDigits) == 10);

// Figure geometry inside the 16 x 23 cell, before the slant.
constexpr double kLeft = 3.6;
constexpr double kRight = 12.4;
constexpr double kTop = 2.4;
constexpr double kMid = 11.5;
constexpr double kBottom = 20.6;
constexpr double kThick = 2.5;
// Taken off both ends of each segment, so that neighbours do not touch at the corners.
constexpr double kGap = 0.75;
// Sideways shift per row of distance from the middle bar: at kTop 9.1 x 0.09, about 0.8 pixel to
// the right, and at kBottom as much to the left.
constexpr double kSlant = 0.09;

QPointF Slant(const QPointF& origin, double x, double y) { return origin + QPointF(x + (kMid - y) * kSlant, y); }

// A flat hexagon with its points at x0 and x1. The top segment runs from 4.35 to 11.65 before the
// slant, and its full thickness from 5.6 to 10.4.
QPolygonF Horizontal(const QPointF& o, double x0, double x1, double y) {
  const double h = kThick / 2;
  return QPolygonF({Slant(o, x0, y), Slant(o, x0 + h, y - h), Slant(o, x1 - h, y - h), Slant(o, x1, y),
                    Slant(o, x1 - h, y + h), Slant(o, x0 + h, y + h)});
}

// The same hexagon standing upright, its points at y0 and y1.
QPolygonF Vertical(const QPointF& o, double x, double y0, double y1) {
  const double h = kThick / 2;
  return QPolygonF({Slant(o, x, y0), Slant(o, x + h, y0 + h), Slant(o, x + h, y1 - h), Slant(o, x, y1),
                    Slant(o, x - h, y1 - h), Slant(o, x - h, y0 + h)});
}

struct SegmentShape {
  unsigned bit;
  bool horizontal;
  double a, b, c;  // horizontal: x0, x1, y; vertical: x, y0, y1
};

// Shapes are matched by their bit, so the order of the rows has no meaning.
static const SegmentShape kShapes[] = {
    {kSegA, true, kLeft + kGap, kRight - kGap, kTop},    {kSegB, false, kRight, kTop + kGap, kMid - kGap},
    {kSegC, false, kRight, kMid + kGap, kBottom - kGap}, {kSegD, true, kLeft + kGap, kRight - kGap, kBottom},
    {kSegE, false, kLeft, kMid + kGap, kBottom - kGap},  {kSegF, false, kLeft, kTop + kGap, kMid - kGap},
    {kSegG, true, kLeft + kGap, kRight - kGap, kMid},
};
static_assert(std::size(kShapes) == 7);

}  // namespace

// Any number outside 0 to 9 gives no bits, which DrawLedFigure shows as a figure with all segments
// faint.
unsigned SegmentsOfDigit(int digit) { return digit >= 0 && digit <= 9 ? kDigits[digit] : 0; }

void DrawLedFigure(QPainter& p, const QPointF& origin, unsigned lit) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  for (const SegmentShape& s : kShapes) {
    // Unlit segments are painted too, so each figure covers the same seven shapes whatever it
    // shows.
    p.setBrush((lit & s.bit) != 0 ? palette::kCyan : palette::kCyanGhost);
    p.drawPolygon(s.horizontal ? Horizontal(origin, s.a, s.b, s.c) : Vertical(origin, s.a, s.b, s.c));
  }
  p.restore();
}

void DrawLedColon(QPainter& p, const QPointF& origin) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(Qt::NoPen);
  p.setBrush(palette::kCyan);
  const double yUpper = 7.5;
  const double yLower = 15.5;
  // Only the corner of a dot is slanted and the dot itself stays square: the upper one starts at x
  // = 1.36 and the lower at 0.64, in line with the lean of the figures.
  p.drawRect(QRectF(Slant(origin, 1.0, yUpper), QSizeF(2.2, 2.2)));
  p.drawRect(QRectF(Slant(origin, 1.0, yLower), QSizeF(2.2, 2.2)));
  p.restore();
}

}  // namespace skingen
