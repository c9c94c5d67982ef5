// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/symbols.h"

#include <QPainterPath>
#include <QPolygonF>
#include <cmath>
#include <iterator>

namespace skingen {
namespace {

using SymbolDraw = void (*)(QPainter& p, const QPointF& c, double s);

// w and h are the extents along x and y whichever way the triangle points, and c is the middle of
// that box, not the centre of gravity. With dx = -1, w = 10 and c.x = 20, the tip is at 15 and the
// base at 25. One of dx and dy must be 1 or -1 and the other 0; a nonzero dx wins, and two zeros
// give a flat shape.
QPolygonF Triangle(const QPointF& c, double w, double h, int dx, int dy) {
  // Points towards (dx, dy), one of the four axis directions.
  if (dx != 0) {
    const double tip = c.x() + dx * w / 2;
    const double base = c.x() - dx * w / 2;
    return QPolygonF({QPointF(base, c.y() - h / 2), QPointF(tip, c.y()), QPointF(base, c.y() + h / 2)});
  }
  const double tip = c.y() + dy * h / 2;
  const double base = c.y() - dy * h / 2;
  return QPolygonF({QPointF(c.x() - w / 2, base), QPointF(c.x(), tip), QPointF(c.x() + w / 2, base)});
}

// A triangle's weight lies towards its base, so the half pixel to the right offsets part of that
// lean.
void Play(QPainter& p, const QPointF& c, double s) { p.drawPolygon(Triangle(c + QPointF(0.5, 0), s * 0.8, s, 1, 0)); }
void Stop(QPainter& p, const QPointF& c, double s) {
  // The side is rounded to whole pixels: size 10 gives 8. The edges are only sharp if the centre
  // puts them on pixel boundaries too.
  const double e = std::round(s * 0.82);
  p.drawRect(QRectF(c.x() - e / 2, c.y() - e / 2, e, e));
}
void Pause(QPainter& p, const QPointF& c, double s) {
  // The floor of 2 keeps bars and gap apart at small sizes: at size 5 the gap would round to 1. At
  // size 10 bars and gap are 3 each, 9 pixels in all.
  const double bar = std::max(2.0, std::round(s * 0.3));
  const double gap = std::max(2.0, std::round(s * 0.26));
  const double h = std::round(s * 0.92);
  p.drawRect(QRectF(c.x() - gap / 2 - bar, c.y() - h / 2, bar, h));
  p.drawRect(QRectF(c.x() + gap / 2, c.y() - h / 2, bar, h));
}
// The two marks stand 1.3 s apart. At size 10 the triangle spans -9.7 to -1.7 and the bars 2.3 to
// 11.3 about the centre, so the symbol needs about twice its height in width.
void PausePlay(QPainter& p, const QPointF& c, double s) {
  Play(p, c - QPointF(s * 0.62, 0), s);
  Pause(p, c + QPointF(s * 0.68, 0), s);
}
void Record(QPainter& p, const QPointF& c, double s) { p.drawEllipse(c, s * 0.42, s * 0.42); }
void Rewind(QPainter& p, const QPointF& c, double s) {
  const double w = s * 0.62;
  // With centres w apart, the base of the left triangle meets the tip of the right one exactly at
  // c.
  p.drawPolygon(Triangle(c - QPointF(w / 2, 0), w, s * 0.84, -1, 0));
  p.drawPolygon(Triangle(c + QPointF(w / 2, 0), w, s * 0.84, -1, 0));
}
void Forward(QPainter& p, const QPointF& c, double s) {
  const double w = s * 0.62;
  p.drawPolygon(Triangle(c - QPointF(w / 2, 0), w, s * 0.84, 1, 0));
  p.drawPolygon(Triangle(c + QPointF(w / 2, 0), w, s * 0.84, 1, 0));
}
void PrevTrack(QPainter& p, const QPointF& c, double s) {
  const double w = s * 0.55;
  const double bar = std::max(1.5, s * 0.18);
  const double h = s * 0.84;
  // Bar and two triangles join without gaps and are 2w + bar wide, centred and then moved half a
  // pixel left. At size 10 they run from -6.9 to 5.9; NextTrack is the mirror image, from -5.9 to
  // 6.9.
  const double left = c.x() - w - bar / 2 - 0.5;
  p.drawRect(QRectF(left, c.y() - h / 2, bar, h));
  p.drawPolygon(Triangle(QPointF(left + bar + w / 2, c.y()), w, h, -1, 0));
  p.drawPolygon(Triangle(QPointF(left + bar + w * 1.5, c.y()), w, h, -1, 0));
}
void NextTrack(QPainter& p, const QPointF& c, double s) {
  const double w = s * 0.55;
  const double bar = std::max(1.5, s * 0.18);
  const double h = s * 0.84;
  const double right = c.x() + w + bar / 2 + 0.5;
  p.drawRect(QRectF(right - bar, c.y() - h / 2, bar, h));
  p.drawPolygon(Triangle(QPointF(right - bar - w / 2, c.y()), w, h, 1, 0));
  p.drawPolygon(Triangle(QPointF(right - bar - w * 1.5, c.y()), w, h, 1, 0));
}
void Eject(QPainter& p, const QPointF& c, double s) {
  const double w = s * 1.1;
  const double th = s * 0.56;
  // The floor keeps the bar visible at small sizes. At size 5 the triangle is 2.8 high and the bar
  // 1.5, which leaves a gap of 0.7 between them.
  const double bar = std::max(1.5, std::round(s * 0.2));
  const double top = c.y() - s / 2;
  p.drawPolygon(QPolygonF({QPointF(c.x() - w / 2, top + th), QPointF(c.x(), top), QPointF(c.x() + w / 2, top + th)}));
  p.drawRect(QRectF(c.x() - w / 2, c.y() + s / 2 - bar, w, bar));
}
void Up(QPainter& p, const QPointF& c, double s) { p.drawPolygon(Triangle(c, s * 1.6, s, 0, -1)); }
void Down(QPainter& p, const QPointF& c, double s) { p.drawPolygon(Triangle(c, s * 1.6, s, 0, 1)); }
void Left(QPainter& p, const QPointF& c, double s) { p.drawPolygon(Triangle(c, s * 0.62, s, -1, 0)); }
void Right(QPainter& p, const QPointF& c, double s) { p.drawPolygon(Triangle(c, s * 0.62, s, 1, 0)); }
void Plus(QPainter& p, const QPointF& c, double s) {
  // Minus uses the same formula, so the two signs match in weight when drawn at one size.
  const double t = std::max(1.5, std::round(s * 0.22));
  p.drawRect(QRectF(c.x() - s / 2, c.y() - t / 2, s, t));
  p.drawRect(QRectF(c.x() - t / 2, c.y() - s / 2, t, s));
}
void Minus(QPainter& p, const QPointF& c, double s) {
  const double t = std::max(1.5, std::round(s * 0.22));
  p.drawRect(QRectF(c.x() - s / 2, c.y() - t / 2, s, t));
}
void Power(QPainter& p, const QPointF& c, double s) {
  // DrawSymbol sets a brush but no pen, so stroked symbols take their colour from the brush before
  // clearing it.
  const QColor colour = p.brush().color();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, std::max(1.3, s * 0.14), Qt::SolidLine, Qt::RoundCap));
  const double r = s * 0.42;
  // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 120 degrees
  // over 300 the arc ends at 60, leaving the top open for the line.
  p.drawArc(QRectF(c.x() - r, c.y() - r + s * 0.05, 2 * r, 2 * r), 120 * 16, 300 * 16);
  p.drawLine(QPointF(c.x(), c.y() - s * 0.5), QPointF(c.x(), c.y() - s * 0.02));
  p.restore();
}
void Minimise(QPainter& p, const QPointF& c, double s) {
  const double t = std::max(2.0, std::round(s * 0.25));
  p.drawRect(QRectF(c.x() - s * 0.6, c.y() + s / 2 - t, s * 1.2, t));
}
void Note(QPainter& p, const QPointF& c, double s) {
  // Two beamed quavers.
  const double headW = s * 0.34;
  const double headH = s * 0.25;
  const double stem = std::max(1.1, s * 0.09);
  const QPointF left(c.x() - s * 0.28, c.y() + s * 0.34);
  const QPointF right(c.x() + s * 0.3, c.y() + s * 0.26);
  for (const QPointF& h : {left, right}) {
    p.save();
    p.translate(h);
    // A negative angle turns anticlockwise, so the right end of each head tips up.
    p.rotate(-22);
    p.drawEllipse(QPointF(0, 0), headW / 2, headH / 2);
    p.restore();
  }
  // The right stem's top is 0.08 s higher than the left's, and so is its head, so both stems are
  // 0.78 s long and the beam slopes with the heads. Each stem's right edge lines up with headW / 2
  // from its head's centre.
  const double topL = c.y() - s * 0.44;
  const double topR = c.y() - s * 0.52;
  const double xl = left.x() + headW / 2 - stem;
  const double xr = right.x() + headW / 2 - stem;
  p.drawRect(QRectF(xl, topL, stem, left.y() - topL));
  p.drawRect(QRectF(xr, topR, stem, right.y() - topR));
  p.drawPolygon(QPolygonF(
      {QPointF(xl, topL), QPointF(xr + stem, topR), QPointF(xr + stem, topR + s * 0.2), QPointF(xl, topL + s * 0.2)}));
}
void Mute(QPainter& p, const QPointF& c, double s) {
  const double x0 = c.x() - s * 0.55;
  p.drawRect(QRectF(x0, c.y() - s * 0.18, s * 0.24, s * 0.36));
  // The cone starts at 0.22 s while the box runs to 0.24 s; the overlap keeps a smoothed seam from
  // showing between them.
  p.drawPolygon(QPolygonF({QPointF(x0 + s * 0.22, c.y() - s * 0.18), QPointF(x0 + s * 0.55, c.y() - s * 0.46),
                           QPointF(x0 + s * 0.55, c.y() + s * 0.46), QPointF(x0 + s * 0.22, c.y() + s * 0.18)}));
  const QColor colour = p.brush().color();
  p.save();
  p.setPen(QPen(colour, std::max(1.1, s * 0.12), Qt::SolidLine, Qt::RoundCap));
  const double cx = c.x() + s * 0.32;
  const double r = s * 0.2;
  p.drawLine(QPointF(cx - r, c.y() - r), QPointF(cx + r, c.y() + r));
  p.drawLine(QPointF(cx - r, c.y() + r), QPointF(cx + r, c.y() - r));
  p.restore();
}
void Disc(QPainter& p, const QPointF& c, double s) {
  QPainterPath ring;
  ring.addEllipse(c, s * 0.5, s * 0.5);
  // A painter path fills by the odd-even rule by default, so the inner circle is left as a hole.
  ring.addEllipse(c, s * 0.14, s * 0.14);
  p.drawPath(ring);
}
void Wave(QPainter& p, const QPointF& c, double s) {
  const QColor colour = p.brush().color();
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, std::max(1.2, s * 0.14), Qt::SolidLine, Qt::RoundCap));
  QPainterPath path;
  const int kSteps = 24;
  for (int i = 0; i <= kSteps; ++i) {
    const double t = double(i) / kSteps;
    // One full sine period over a width of 1.2 s. y grows downwards, so the sine is subtracted to
    // make the first half a crest: step 6 lies 0.36 s above the centre line.
    const QPointF pt(c.x() - s * 0.6 + t * s * 1.2, c.y() - std::sin(t * 2 * M_PI) * s * 0.36);
    if (i == 0)
      path.moveTo(pt);
    else
      path.lineTo(pt);
  }
  p.drawPath(path);
  p.restore();
}
void Surround(QPainter& p, const QPointF& c, double s) {
  const QColor colour = p.brush().color();
  // The dot needs the brush, so it is drawn before the brush is cleared for the arcs.
  p.drawEllipse(c, s * 0.13, s * 0.13);
  p.save();
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(colour, std::max(1.1, s * 0.11), Qt::SolidLine, Qt::RoundCap));
  for (double r : {s * 0.32, s * 0.52}) {
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    p.drawArc(box, -40 * 16, 80 * 16);
    p.drawArc(box, 140 * 16, 80 * 16);
  }
  p.restore();
}

struct SymbolRow {
  Symbol symbol;
  SymbolDraw draw;
};

// DrawSymbol indexes this table by enum value, so the rows must stand in the order of Symbol. The
// assert below checks only their number.
static const SymbolRow kSymbols[] = {
    {Symbol::None, nullptr},        {Symbol::Play, Play},           {Symbol::Stop, Stop},
    {Symbol::Pause, Pause},         {Symbol::PausePlay, PausePlay}, {Symbol::Record, Record},
    {Symbol::Rewind, Rewind},       {Symbol::Forward, Forward},     {Symbol::PrevTrack, PrevTrack},
    {Symbol::NextTrack, NextTrack}, {Symbol::Eject, Eject},         {Symbol::Up, Up},
    {Symbol::Down, Down},           {Symbol::Left, Left},           {Symbol::Right, Right},
    {Symbol::Plus, Plus},           {Symbol::Minus, Minus},         {Symbol::Power, Power},
    {Symbol::Minimise, Minimise},   {Symbol::Note, Note},           {Symbol::Mute, Mute},
    {Symbol::Disc, Disc},           {Symbol::Wave, Wave},           {Symbol::Surround, Surround},
};
static_assert(std::size(kSymbols) == std::size_t(Symbol::Count));

}  // namespace

void DrawSymbol(QPainter& p, Symbol symbol, const QPointF& centre, double size, const QColor& colour) {
  const SymbolRow& row = kSymbols[std::size_t(symbol)];
  // Catches rows out of order, but only in builds with assertions on. Symbol::Count has no row and
  // must not be passed.
  Q_ASSERT(row.symbol == symbol);
  if (row.draw == nullptr) return;
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  // Filled shapes must have no outline, which would make them larger than their computed size.
  p.setPen(Qt::NoPen);
  p.setBrush(colour);
  row.draw(p, centre, size);
  p.restore();
}

}  // namespace skingen
