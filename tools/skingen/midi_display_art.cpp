// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI deck's display: its two backgrounds and the little keyboard that
// plays along in the picture view.

#include <QPainter>
#include <iterator>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/print.h"

namespace skingen {
namespace {

// The display's frame, shared by both views so that switching views keeps it.
void Frame(QPainter& p, const QSize& size) {
  Outline(p, QRect(2, 1, size.width() - 5, size.height() - 3), QColor(52, 58, 66));
}

void DrawInfoView(QImage& image, int) {
  image.fill(Qt::black);
  QPainter p(&image);
  Frame(p, LogicalSize(image));
}

// A dot-matrix grey like an unlit liquid crystal; the keyboard frames repeat
// it under their keys, so a frame copied over it leaves no seam.
QRgb DisplayDot(int x, int y) { return (x + y) % 2 == 0 ? qRgb(74, 77, 82) : qRgb(58, 61, 66); }

// The dots over [left, right) x [top, bottom) of the image, in the catalogue's
// pixels; (dx, dy) is where the image's origin lies on the display.
void FillDots(QImage& image, int left, int top, int right, int bottom, int dx, int dy) {
  const int scale = ScaleOf(image);
  for (int y = top * scale; y < bottom * scale; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = left * scale; x < right * scale; ++x) line[x] = DisplayDot(x / scale + dx, y / scale + dy);
  }
}

// Where the program copies the keyboard inside the picture view: (86, 18)
// on the panel, the display's background being at (73, 9).
constexpr int kKeyboardLeft = 13;
constexpr int kKeyboardTop = 9;

// The word MIDI printed on the grey, with the synthesizer's caption.
void DrawPictureView(QImage& image, int) {
  image.fill(Qt::black);
  const QSize size = LogicalSize(image);
  FillDots(image, 3, 2, size.width() - 3, size.height() - 2, 0, 0);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QFont big = PrintFont(Type::Brand, 22);
  Print(p, 141, 7, Anchor::Centre, QStringLiteral("MIDI"), QColor(30, 32, 36), big);
  Print(p, 140, 6, Anchor::Centre, QStringLiteral("MIDI"), QColor(150, 154, 162), big);
  const QFont small = PrintFont(Type::CaptionBold, 6);
  Print(p, 206, 14, Anchor::Left, QStringLiteral("GM"), QColor(120, 124, 132), small);
  Print(p, 200, 22, Anchor::Left, QStringLiteral("SYNTH"), QColor(120, 124, 132), small);
  Frame(p, size);
}

// White keys are four pixels wide with one-pixel gaps; seven make 34 pixels.
constexpr int kWhiteKeys = 7;
constexpr int kKeyPitch = 5;
// Black keys sit after white keys 0, 1, 3, 4 and 5 (C#, D#, F#, G#, A#).
static const int kBlackAfter[] = {0, 1, 3, 4, 5};

struct Chord {
  unsigned white;  // bit n: white key n is down
  unsigned black;  // bit n: black key n of kBlackAfter is down
};

// Frame 0 is the keyboard at rest; frames 1 to 7 a short figure of notes.
static const Chord kFrames[] = {
    {0b0000000, 0b00000}, {0b0000101, 0b00000}, {0b0010000, 0b00100}, {0b0100100, 0b00000},
    {0b0000010, 0b01000}, {0b1001000, 0b00000}, {0b0000000, 0b10010}, {0b0010001, 0b00000},
};
static_assert(std::size(kFrames) == 8);

// An octave drawn like the display's own print: keys in the rack's light
// grey on the display's grey, a played key lit in the display's cyan.
void DrawKeyboard(QImage& image, int frame) {
  const Chord& chord = kFrames[frame];
  const int h = LogicalSize(image).height();
  FillDots(image, 0, 0, LogicalSize(image).width(), h, kKeyboardLeft, kKeyboardTop);
  QPainter p(&image);
  const int top = 1;
  const int bottom = h - 1;  // one row of the display's grey below the keys
  for (int k = 0; k < kWhiteKeys; ++k) {
    const bool down = (chord.white >> k) & 1;
    const int x = k * kKeyPitch;
    const QColor face = down ? palette::kCyan : palette::kPrint;
    const QColor lip = down ? palette::kCyanPrint : QColor(150, 153, 160);
    p.fillRect(x, top, 4, bottom - top - 2, face);
    p.fillRect(x, bottom - 2, 4, 2, lip);
    // A pressed key sinks: its top row lies in the shadow of its neighbours.
    if (down) p.fillRect(x, top, 4, 1, palette::kCyanPrint);
  }
  for (std::size_t b = 0; b < std::size(kBlackAfter); ++b) {
    const bool down = (chord.black >> b) & 1;
    const int x = kBlackAfter[b] * kKeyPitch + 3;
    p.fillRect(x, top, 3, 9, down ? palette::kCyanPrint : QColor(16, 17, 19));
    p.fillRect(x, top + 8, 3, 1, down ? palette::kCyan : QColor(70, 72, 78));
  }
}

static const BitmapArt kArt[] = {
    {235, nullptr, DrawInfoView, 0}, {236, nullptr, DrawPictureView, 0}, {237, nullptr, DrawKeyboard, 0},
    {238, nullptr, DrawKeyboard, 1}, {239, nullptr, DrawKeyboard, 2},    {240, nullptr, DrawKeyboard, 3},
    {241, nullptr, DrawKeyboard, 4}, {242, nullptr, DrawKeyboard, 5},    {243, nullptr, DrawKeyboard, 6},
    {244, nullptr, DrawKeyboard, 7},
};

}  // namespace

std::span<const BitmapArt> MidiDisplayArt() { return kArt; }

}  // namespace skingen
