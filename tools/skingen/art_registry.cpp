/*
 * Finds the drawing for a catalogued bitmap and paints it. The id and name overloads look up the
 * catalogue entry and pass it to the BitmapInfo overload. There FindArt walks the families in
 * table order, and the first matching row paints the image.
 */
#include "tools/skingen/art.h"

#include <cstring>

#include "resources/bitmap_catalog.h"

namespace skingen {
namespace {

static const ArtFamily kFamilies[] = {
    PanelArt, KeyArt, CdDisplayArt, WaveDisplayArt, MidiDisplayArt, MixerDisplayArt, BadgeArt,
};

bool SameKey(const BitmapArt& art, const BitmapInfo& info) {
  // A named entry matches by name alone; its id is ignored.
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

QImage RenderBitmap(const BitmapInfo& info) {
  QImage image(info.width, info.height, QImage::Format_RGB32);
  image.fill(Qt::black);
  // Without a matching row the image stays black.
  if (const BitmapArt* art = FindArt(info)) art->draw(image, art->arg);
  return image;
}

QImage RenderBitmap(int id) {
  const BitmapInfo* info = FindBitmapInfo(id);
  Q_ASSERT(info != nullptr);
  return RenderBitmap(*info);
}

QImage RenderBitmap(const char* name) {
  const BitmapInfo* info = FindBitmapInfo(name);
  Q_ASSERT(info != nullptr);
  return RenderBitmap(*info);
}

}  // namespace skingen
