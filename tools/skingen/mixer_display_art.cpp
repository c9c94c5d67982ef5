// SPDX-License-Identifier: GPL-3.0-or-later
// The live pieces of the mixer's level window: channel labels, level
// segments, the panel lamps and the balance scale.

#include <QPainter>
#include <QRadialGradient>

#include "tools/skingen/art.h"
#include "tools/skingen/mixer_channels.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/pixel_font.h"

namespace skingen {
namespace {

// Draws the small bitmaps that the mixer's level window, lamps and balance scale are made of. The
// table at the end ties each bitmap number to a drawing function and one integer, which picks the
// variant: a strip and ink for labels, a look for segments and lamps. The mixer panel stamps some
// of the same numbers into its faceplate, so the printed and the live picture agree.
enum LabelInk { kCyanInk, kYellowInk };

// arg packs strip * 2 + ink: 7 is strip 3 in yellow. The unpacking relies on the inks being 0 and
// 1.
void DrawLabel(QImage& image, int arg) {
  const ChannelStrip& strip = ChannelStrips()[arg / 2];
  const QColor ink = arg % 2 == kYellowInk ? palette::kYellow : palette::kCyanPrint;
  const int width = PixelTextWidth(PixelFace::Tall7, strip.name);
  QPainter p(&image);
  DrawPixelText(p, (LogicalSize(image).width() - width) / 2, 0, PixelFace::Tall7, strip.name, ink);
}

// The values index kRows in DrawSegment, so both must keep the same order.
enum SegmentLook { kLit, kDark, kMuted };

void DrawSegment(QImage& image, int look) {
  static const QColor kRows[][2] = {
      {QColor(150, 255, 255), QColor(0, 214, 224)},
      {QColor(0, 44, 52), QColor(0, 32, 38)},
      {QColor(156, 158, 163), QColor(112, 114, 119)},
  };
  QPainter p(&image);
  p.setPen(Qt::NoPen);
  const QSize size = LogicalSize(image);
  for (int y = 0; y < size.height(); ++y) {
    // The first row takes the lighter shade as a highlight and the others the second, whatever the
    // image's height.
    p.fillRect(0, y, size.width(), 1, kRows[look][y == 0 ? 0 : 1]);
  }
}

// The values index kShades in DrawLamp.
enum LampLook { kLampOff, kLampOn };

void DrawLamp(QImage& image, int look) {
  static const QColor kShades[][3] = {
      // centre, edge, corner
      {QColor(128, 130, 134), QColor(92, 94, 98), QColor(58, 59, 62)},
      {QColor(255, 120, 96), QColor(236, 30, 18), QColor(130, 14, 8)},
  };
  const QColor* shade = kShades[look];
  if (ScaleOf(image) == 1) {
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 3; ++x) {
        // Counts the axes on which the pixel is off centre: (1, 1) gives 0, (1, 0) gives 1 and (0,
        // 0) gives 2, matching the order of the shades.
        const int ring = (x != 1) + (y != 1);
        image.setPixel(x, y, shade[ring].rgb());
      }
    }
    return;
  }
  // With pixels to spare the lamp is the round lens the three shades stand for.
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  // The corners lie outside the lens, so they are filled first with the shade its gradient ends
  // in.
  p.fillRect(QRectF(0, 0, 3, 3), shade[2]);
  QRadialGradient lens(QPointF(1.3, 1.3), 1.6);
  lens.setColorAt(0.0, shade[0]);
  lens.setColorAt(0.6, shade[1]);
  lens.setColorAt(1.0, shade[2]);
  p.setPen(Qt::NoPen);
  p.setBrush(lens);
  p.drawEllipse(QPointF(1.5, 1.5), 1.45, 1.45);
}

void DrawBalanceScale(QImage& image, int) {
  image.fill(Qt::black);
  QPainter p(&image);
  // The mark is centred in the 46 by 8 area the mixer panel reserves: 22 columns on either side,
  // one row above and below.
  p.fillRect(22, 1, 2, 6, QColor(150, 150, 150));
}

// Label numbers run as 189 + arg, cyan before yellow for each strip.
static const BitmapArt kArt[] = {
    {189, nullptr, DrawLabel, 0 * 2 + kCyanInk}, {190, nullptr, DrawLabel, 0 * 2 + kYellowInk},
    {191, nullptr, DrawLabel, 1 * 2 + kCyanInk}, {192, nullptr, DrawLabel, 1 * 2 + kYellowInk},
    {193, nullptr, DrawLabel, 2 * 2 + kCyanInk}, {194, nullptr, DrawLabel, 2 * 2 + kYellowInk},
    {195, nullptr, DrawLabel, 3 * 2 + kCyanInk}, {196, nullptr, DrawLabel, 3 * 2 + kYellowInk},
    {197, nullptr, DrawLabel, 4 * 2 + kCyanInk}, {198, nullptr, DrawLabel, 4 * 2 + kYellowInk},
    {199, nullptr, DrawLabel, 5 * 2 + kCyanInk}, {200, nullptr, DrawLabel, 5 * 2 + kYellowInk},
    {201, nullptr, DrawSegment, kLit},           {202, nullptr, DrawSegment, kDark},
    {203, nullptr, DrawSegment, kMuted},         {204, nullptr, DrawSegment, kLit},
    {205, nullptr, DrawSegment, kDark},          {206, nullptr, DrawSegment, kMuted},
    {210, nullptr, DrawLamp, kLampOff},          {212, nullptr, DrawLamp, kLampOn},
    {231, nullptr, DrawBalanceScale, 0},
};

}  // namespace

std::span<const BitmapArt> MixerDisplayArt() { return kArt; }

}  // namespace skingen
