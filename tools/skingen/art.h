// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The drawing of each catalogued bitmap. Every family of pictures (panels,
// keys, displays, badges) keeps one table of rows; the generator joins them
// and checks that the catalogue and the tables name the same resources.

#include <QImage>
#include <QPainter>
#include <span>

struct BitmapInfo;

namespace skingen {

// `draw` paints the whole image, which arrives filled black at the
// catalogued size times its scale (1, 2 or 3), with that scale as its device
// pixel ratio: a painter on it draws in the catalogue's pixels, and the same
// drawing gives finer detail at a larger scale. `arg` tells rows that share
// a drawing apart (a digit, a frame).
struct BitmapArt {
  int id;
  const char* name;
  void (*draw)(QImage& image, int arg);
  int arg;
};

std::span<const BitmapArt> PanelArt();
std::span<const BitmapArt> KeyArt();
std::span<const BitmapArt> CdDisplayArt();
std::span<const BitmapArt> WaveDisplayArt();
std::span<const BitmapArt> MidiDisplayArt();
std::span<const BitmapArt> MixerDisplayArt();
std::span<const BitmapArt> BadgeArt();

using ArtFamily = std::span<const BitmapArt> (*)();
std::span<const ArtFamily> ArtFamilies();

// nullptr when no family draws the entry.
const BitmapArt* FindArt(const BitmapInfo& info);

// The finished picture of a catalogued bitmap at a scale; panels use it to
// print the very pixels a live piece will later be drawn with (labels,
// lamps, scale).
QImage RenderBitmap(int id, int scale = 1);
QImage RenderBitmap(const char* name, int scale = 1);
QImage RenderBitmap(const BitmapInfo& info, int scale = 1);

// The scales the art is drawn at: 1 is the catalogue's own size.
inline constexpr int kArtScales[] = {1, 2, 3};

// An image's or a painter's scale, and an image's size and rectangle in the
// catalogue's pixels.
int ScaleOf(const QImage& image);
int ScaleOf(const QPainter& painter);
QSize LogicalSize(const QImage& image);
QRect LogicalRect(const QImage& image);

// The program's icon at any size from 16 pixels up (the JOVRACKICON bitmap is
// the 64-pixel one), for the desktop's icon theme.
QImage RenderIcon(int size);

}  // namespace skingen
