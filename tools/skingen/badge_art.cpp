// SPDX-License-Identifier: GPL-3.0-or-later
// The logo plates of the logo slot and the program's icon.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

#include "tools/skingen/art.h"
#include "tools/skingen/metal.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/print.h"

namespace skingen {
namespace {

void Plate(QImage& image, const QColor& top, const QColor& bottom, std::uint32_t seed) {
  FillBrushedMetal(image, LogicalRect(image), top, bottom, seed);
  QPainter p(&image);
  RaisedEdge(p, LogicalRect(image), 70, 190);
}

void DrawDorvex(QImage& image, int) {
  Plate(image, QColor(30, 31, 35), QColor(18, 19, 22), 0xd0d0);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  // A red swoosh under the name.
  QPainterPath swoosh;
  swoosh.moveTo(5, 24);
  swoosh.cubicTo(18, 19, 32, 19, 45, 21);
  swoosh.cubicTo(32, 21.5, 18, 22.5, 5, 24);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(220, 40, 36));
  p.drawPath(swoosh);
  Print(p, 25, 9, Anchor::Centre, QStringLiteral("DORVEX"), QColor(240, 242, 246), PrintFont(Type::Brand, 10));
  Print(p, 25, 27, Anchor::Centre, QStringLiteral("AUDIO"), palette::kPrintDim, PrintFont(Type::Caption, 5));
}

void DrawHolbrin(QImage& image, int) {
  Plate(image, QColor(24, 24, 27), QColor(12, 12, 14), 0x4011);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  const QColor gold(214, 178, 92);
  p.fillRect(6, 8, 38, 1, gold);
  p.fillRect(6, 26, 38, 1, gold);
  Print(p, 25, 13, Anchor::Centre, QStringLiteral("HOLBRIN"), gold, PrintFont(Type::BrandSerif, 9));
  Print(p, 25, 28, Anchor::Centre, QStringLiteral("SYSTEMS"), QColor(170, 146, 84), PrintFont(Type::Caption, 5));
}

void DrawBlankPlate(QImage& image, int) {
  Plate(image, palette::kMetalTop.darker(108), palette::kMetalBottom.darker(108), 0x0b1a);
}

// The program's icon: a small stack of units seen from the front, on a
// transparent ground. Laid out on whole pixels at every size, so the small
// sizes stay sharp; the 64-pixel one is the design.
struct IconUnit {
  int weight;  // share of the stack's height
  QColor lamp;
};

static const IconUnit kIconUnits[] = {
    {14, QColor(0, 255, 255)},
    {10, QColor(255, 210, 0)},
    {12, QColor(40, 220, 60)},
    {10, QColor(0, 255, 255)},
};

// Heights in whole pixels that add up to `room`, shared by weight (largest
// remainders get the pixels left over).
std::vector<int> ShareOut(int room, const std::vector<IconUnit>& units) {
  int total = 0;
  for (const IconUnit& u : units) total += u.weight;
  std::vector<int> heights;
  std::vector<std::pair<double, std::size_t>> rests;
  int given = 0;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const double exact = static_cast<double>(room) * units[i].weight / total;
    heights.push_back(static_cast<int>(exact));
    given += heights.back();
    rests.emplace_back(exact - heights.back(), i);
  }
  std::stable_sort(rests.begin(), rests.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  for (std::size_t k = 0; given < room; ++k, ++given) ++heights[rests[k % rests.size()].second];
  return heights;
}

void DrawIconAt(QImage& image) {
  const int s = image.width();
  image = QImage(s, s, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  const auto at = [s](double design) { return static_cast<int>(std::lround(design * s / 64.0)); };
  const auto atLeast1 = [&at](double design) { return std::max(1, at(design)); };

  // Below 32 pixels four units leave no room for a lamp: three show.
  std::vector<IconUnit> units(std::begin(kIconUnits), std::end(kIconUnits));
  if (s < 32) units.erase(units.begin() + 1);
  const int margin = atLeast1(6), side = atLeast1(3), gap = atLeast1(2);
  const int inset = atLeast1(3);  // window and keys, from the unit's top and bottom
  const int line = std::max(1, s / 64);
  const bool rounded = s >= 32;
  const std::vector<int> heights = ShareOut(s - 2 * margin - gap * static_cast<int>(units.size() - 1), units);

  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, rounded);
  int y = margin;
  for (std::size_t i = 0; i < units.size(); ++i) {
    const int h = heights[i];
    const QRect body(side, y, s - 2 * side, h);
    QLinearGradient fill(0, y, 0, y + h);
    fill.setColorAt(0, QColor(96, 98, 104));
    fill.setColorAt(1, QColor(44, 46, 50));
    const qreal half = line / 2.0;
    const QRectF edge = QRectF(body).adjusted(half, half, -half, -half);
    p.setPen(QPen(QColor(10, 10, 12), line));
    p.setBrush(fill);
    if (rounded) {
      p.drawRoundedRect(edge, at(2), at(2));
    } else {
      p.drawRect(edge);
    }
    p.setPen(Qt::NoPen);

    // The display window and its lamp; the lamp keeps a black rim when the
    // unit is tall enough for one.
    const QRect window(at(12), y + inset, at(26), h - 2 * inset);
    p.fillRect(window, Qt::black);
    int lampInset = inset + atLeast1(1);
    if (h - 2 * lampInset < 2) lampInset = inset;
    p.fillRect(QRect(at(14), y + lampInset, at(14), h - 2 * lampInset), units[i].lamp);

    // The unit's keys share the room between the window and the right rim.
    const int keys = s >= 32 ? 3 : 2;
    const int keyGap = atLeast1(1);
    const int keyRoom = at(59) - at(42);
    const int keyWidth = std::max(1, (keyRoom - (keys - 1) * keyGap) / keys);
    p.setBrush(QColor(28, 29, 32));
    for (int k = 0; k < keys; ++k) {
      const QRect key(at(42) + k * (keyWidth + keyGap), y + inset, keyWidth, h - 2 * inset);
      if (rounded) {
        p.drawRoundedRect(key, at(1), at(1));
      } else {
        p.fillRect(key, QColor(28, 29, 32));
      }
    }
    // Large icons show the screw in the unit's ear.
    if (s >= 96) {
      p.setBrush(QColor(150, 153, 160));
      p.drawEllipse(QPointF(s * 7.5 / 64.0, y + h / 2.0), s * 1.5 / 64.0, s * 1.5 / 64.0);
    }
    y += h + gap;
  }
}

void DrawIcon(QImage& image, int) { DrawIconAt(image); }

static const BitmapArt kArt[] = {
    {0, "OEMLOGOBMP", DrawDorvex, 0},
    {0, "HOLBRINBMP", DrawHolbrin, 0},
    {0, "NOLOGOBMP", DrawBlankPlate, 0},
    {0, "JOVRACKICON", DrawIcon, 0},
};

}  // namespace

std::span<const BitmapArt> BadgeArt() { return kArt; }

QImage RenderIcon(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  DrawIconAt(image);
  return image;
}

}  // namespace skingen
