// The MIDI deck's display: its two backgrounds and the little keyboard that
// plays along in the picture view.

#include <QPainter>
#include <iterator>

#include "tools/skingen/art.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/print.h"

namespace skingen {
namespace {

// The display's frame, shared by both views so that switching views keeps it.
void Frame(QPainter& p, const QSize& size) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QColor(52, 58, 66));
  p.setBrush(Qt::NoBrush);
  p.drawRect(2, 1, size.width() - 5, size.height() - 3);
  p.restore();
}

void DrawInfoView(QImage& image, int) {
  image.fill(Qt::black);
  QPainter p(&image);
  Frame(p, image.size());
}

// A dot-matrix grey like an unlit liquid crystal, with MIDI printed on it.
void DrawPictureView(QImage& image, int) {
  image.fill(Qt::black);
  for (int y = 2; y < image.height() - 2; ++y) {
    QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 3; x < image.width() - 3; ++x) {
      const bool dot = (x + y) % 2 == 0;
      line[x] = dot ? qRgb(74, 77, 82) : qRgb(58, 61, 66);
    }
  }
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QFont big = PrintFont(Type::Brand, 22);
  Print(p, 141, 7, Anchor::Centre, QStringLiteral("MIDI"), QColor(30, 32, 36), big);
  Print(p, 140, 6, Anchor::Centre, QStringLiteral("MIDI"), QColor(150, 154, 162), big);
  const QFont small = PrintFont(Type::CaptionBold, 6);
  Print(p, 206, 14, Anchor::Left, QStringLiteral("GM"), QColor(120, 124, 132), small);
  Print(p, 200, 22, Anchor::Left, QStringLiteral("SYNTH"), QColor(120, 124, 132), small);
  Frame(p, image.size());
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

void DrawKeyboard(QImage& image, int frame) {
  const Chord& chord = kFrames[frame];
  image.fill(Qt::black);
  QPainter p(&image);
  const int h = image.height();
  for (int k = 0; k < kWhiteKeys; ++k) {
    const bool down = (chord.white >> k) & 1;
    const QColor face = down ? QColor(0, 230, 240) : QColor(226, 228, 232);
    p.fillRect(k * kKeyPitch, 0, 4, h, face);
    p.fillRect(k * kKeyPitch, h - 2, 4, 2, down ? QColor(0, 150, 160) : QColor(160, 162, 168));
  }
  for (std::size_t b = 0; b < std::size(kBlackAfter); ++b) {
    const bool down = (chord.black >> b) & 1;
    const int x = kBlackAfter[b] * kKeyPitch + 3;
    p.fillRect(x, 0, 3, 10, down ? QColor(0, 170, 180) : QColor(24, 24, 28));
    p.fillRect(x, 10, 3, 1, QColor(0, 0, 0));
  }
}

static const BitmapArt kArt[] = {
    {235, nullptr, DrawInfoView, 0},
    {236, nullptr, DrawPictureView, 0},
    {237, nullptr, DrawKeyboard, 0},
    {238, nullptr, DrawKeyboard, 1},
    {239, nullptr, DrawKeyboard, 2},
    {240, nullptr, DrawKeyboard, 3},
    {241, nullptr, DrawKeyboard, 4},
    {242, nullptr, DrawKeyboard, 5},
    {243, nullptr, DrawKeyboard, 6},
    {244, nullptr, DrawKeyboard, 7},
};

}  // namespace

std::span<const BitmapArt> MidiDisplayArt() { return kArt; }

}  // namespace skingen
