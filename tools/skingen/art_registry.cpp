// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/art.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "resources/bitmap_catalog.h"

namespace skingen {
namespace {

// Finds the drawing for a catalogued bitmap and paints it. An id or name is first resolved to its
// catalogue entry, the families are searched in this table's order for a row with the same key,
// and that row's function draws on a prepared image. The scale travels with the image as its
// device pixel ratio, from which the helpers at the end work back to catalogue pixels.
static const ArtFamily kFamilies[] = {
    PanelArt, KeyArt, CdDisplayArt, WaveDisplayArt, MidiDisplayArt, MixerDisplayArt, BadgeArt,
};

// A named entry matches by name alone, so the id 0 shared by the badge rows never makes two of
// them equal.
bool SameKey(const BitmapArt& art, const BitmapInfo& info) {
  if (info.name != nullptr) return art.name != nullptr && std::strcmp(art.name, info.name) == 0;
  return art.name == nullptr && art.id == info.id;
}

}  // namespace

std::span<const ArtFamily> ArtFamilies() { return kFamilies; }

const BitmapArt* FindArt(const BitmapInfo& info) {
  for (ArtFamily family : kFamilies) {
    for (const BitmapArt& art : family()) {
      if (SameKey(art, info)) return &art;
    }
  }
  return nullptr;
}

// The ratio is set before drawing, since painters take their coordinates from it: a 50-pixel width
// at scale 3 gives 150 device pixels still addressed as 0 to 49. An entry without a drawing stays
// black. A drawing may replace the image, as the icon's does to get transparency.
QImage RenderBitmap(const BitmapInfo& info, int scale) {
  QImage image(info.width * scale, info.height * scale, QImage::Format_RGB32);
  image.setDevicePixelRatio(scale);
  image.fill(Qt::black);
  if (const BitmapArt* art = FindArt(info)) art->draw(image, art->arg);
  return image;
}

QImage RenderBitmap(int id, int scale) {
  const BitmapInfo* info = FindBitmapInfo(id);
  Q_ASSERT(info != nullptr);
  return RenderBitmap(*info, scale);
}

QImage RenderBitmap(const char* name, int scale) {
  const BitmapInfo* info = FindBitmapInfo(name);
  Q_ASSERT(info != nullptr);
  return RenderBitmap(*info, scale);
}

int ScaleOf(const QImage& image) { return std::max(1, int(std::lround(image.devicePixelRatio()))); }

// A painter that is not active has no device and counts as scale 1.
int ScaleOf(const QPainter& painter) {
  return painter.device() != nullptr ? std::max(1, int(std::lround(painter.device()->devicePixelRatio()))) : 1;
}

QSize LogicalSize(const QImage& image) { return image.size() / ScaleOf(image); }

QRect LogicalRect(const QImage& image) { return QRect(QPoint(0, 0), LogicalSize(image)); }

}  // namespace skingen
