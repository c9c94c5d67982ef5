// SPDX-License-Identifier: GPL-3.0-or-later
// The live pieces of the CD display: LED figures and the three indicators.

#include <QPainter>
#include <QPainterPath>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/led_segments.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/pixel_font.h"
#include "tools/skingen/symbols.h"

namespace skingen {
namespace {

// Draws the changing parts of the CD display and lists them by resource id. Each kArt row holds a
// draw function and one int for it, and the function decides what that int means: a digit, a
// Symbol, or a flag between two variants; DrawBlank ignores it. CdDisplayArt hands the table out,
// so a new picture needs a row here and a catalogue entry of the same id.
constexpr int kDash = -1;

// The dash is picked out before the digit lookup, because SegmentsOfDigit answers 0 for -1 and the
// figure would show no lit segment at all.
void DrawFigure(QImage& image, int digit) {
  QPainter p(&image);
  DrawLedFigure(p, QPointF(0, 0), digit == kDash ? kSegG : SegmentsOfDigit(digit));
}

void DrawBlank(QImage& image, int) { image.fill(Qt::black); }

void DrawPlayState(QImage& image, int symbol) {
  QPainter p(&image);
  DrawSymbol(p, Symbol(symbol), QPointF(8, 7), 9, palette::kCyan);
}

void DrawModeWord(QImage& image, int program) {
  const char* word = program ? "PROGRAM" : "RANDOM";
  const QSize size = LogicalSize(image);
  QPainter p(&image);
  // Outline draws its far lines at left + width and top + height, so the size less one puts them
  // on the bitmap's last column and row.
  Outline(p, QRect(0, 0, size.width() - 1, size.height() - 1), palette::kCyan);
  const int width = PixelTextWidth(PixelFace::Small5, word);
  // The + 1 rounds an odd remainder up: with 5 pixels to spare the word starts at x = 3, leaving 2
  // on its right.
  DrawPixelText(p, (size.width() - width + 1) / 2, 2, PixelFace::Small5, word, palette::kCyan);
}

// A closed loop whose top run ends in an arrowhead pointing right.
void DrawLoop(QImage& image, int one) {
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  const QColor ink = palette::kCyan;
  QPainterPath loop;
  // The path runs clockwise from x = 14.5 on the top run, round both ends, and stops at x = 8.
  // That leaves the top open between the two, and the arrowhead from 8 to 12 sits in the opening.
  loop.moveTo(14.5, 1.5);
  loop.lineTo(18.0, 1.5);
  loop.arcTo(QRectF(14.5, 1.5, 8, 8), 90, -180);
  loop.lineTo(5.0, 9.5);
  loop.arcTo(QRectF(1.5, 1.5, 8, 8), 270, -180);
  loop.lineTo(8.0, 1.5);
  p.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawPath(loop);
  p.setPen(Qt::NoPen);
  p.setBrush(ink);
  p.drawPolygon(QPolygonF({QPointF(8.0, -1.2), QPointF(12.0, 1.5), QPointF(8.0, 4.2)}));
  if (one) DrawPixelText(p, 11, 3, PixelFace::Small5, "1", ink);
}

static const BitmapArt kArt[] = {
    {989, nullptr, DrawFigure, kDash},
    {990, nullptr, DrawFigure, 0},
    {991, nullptr, DrawFigure, 1},
    {992, nullptr, DrawFigure, 2},
    {993, nullptr, DrawFigure, 3},
    {994, nullptr, DrawFigure, 4},
    {995, nullptr, DrawFigure, 5},
    {996, nullptr, DrawFigure, 6},
    {997, nullptr, DrawFigure, 7},
    {998, nullptr, DrawFigure, 8},
    {999, nullptr, DrawFigure, 9},
    {128, nullptr, DrawPlayState, int(Symbol::Play)},
    {129, nullptr, DrawPlayState, int(Symbol::Pause)},
    {139, nullptr, DrawBlank, 0},
    {140, nullptr, DrawBlank, 0},
    {126, nullptr, DrawModeWord, 0},
    {125, nullptr, DrawModeWord, 1},
    {141, nullptr, DrawBlank, 0},
    {138, nullptr, DrawLoop, 1},
    {127, nullptr, DrawLoop, 0},
};

}  // namespace

std::span<const BitmapArt> CdDisplayArt() { return kArt; }

}  // namespace skingen
