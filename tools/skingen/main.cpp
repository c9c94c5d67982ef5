// SPDX-License-Identifier: GPL-3.0-or-later
// jov300-skingen: draws every bitmap of the rack's skin.
//
//   jov300-skingen [--scale N] <bitmap-dir>
//       writes <key>.png for every catalogued bitmap into <bitmap-dir>, or at
//       a scale of 2 or 3 <key>@Nx.png, N times as large with finer detail
//   jov300-skingen --check <bitmap-dir>
//       tells whether the <key>.png there are what the drawings draw, pixel
//       for pixel
//   jov300-skingen --preview <bitmap-dir> <out.png> [playing]
//       composes the whole rack from the PNG files in <bitmap-dir>
//   jov300-skingen --icon <size> <out.png>
//       draws the program's icon at <size> x <size> pixels for the desktop

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>

#include "resources/bitmap_catalog.h"
#include "tools/skingen/art.h"
#include "tools/skingen/print.h"
#include "tools/skingen/rack_preview.h"

namespace {

// Every catalogue entry must have a drawing and every drawing an entry, so
// that the skin and the catalogue never drift apart.
bool CheckCoverage() {
  bool ok = true;
  for (const BitmapInfo& info : AllBitmaps()) {
    if (skingen::FindArt(info) == nullptr) {
      std::fprintf(stderr, "no drawing for %s\n", BitmapKey(info).c_str());
      ok = false;
    }
  }
  for (skingen::ArtFamily family : skingen::ArtFamilies()) {
    for (const skingen::BitmapArt& art : family()) {
      const BitmapInfo* info = art.name != nullptr ? FindBitmapInfo(art.name) : FindBitmapInfo(art.id);
      if (info == nullptr) {
        std::fprintf(stderr, "drawing without a catalogue entry: %s %d\n", art.name ? art.name : "", art.id);
        ok = false;
      }
    }
  }
  return ok;
}

QString FileOf(const QString& dir, const BitmapInfo& info, int scale) {
  const QString key = QString::fromStdString(BitmapKey(info));
  return dir + "/" + key + (scale == 1 ? QString() : QString("@%1x").arg(scale)) + ".png";
}

int WriteAll(const QString& dir, int scale) {
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
    return 1;
  }
  int written = 0;
  for (const BitmapInfo& info : AllBitmaps()) {
    QImage image = skingen::RenderBitmap(info, scale);
    // The file holds pixels only; the program knows the scale by the name.
    image.setDevicePixelRatio(1);
    const QString path = FileOf(dir, info, scale);
    if (!image.save(path, "PNG", 9)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    ++written;
  }
  std::printf("%d bitmaps written to %s\n", written, qPrintable(dir));
  return 0;
}

// The committed pictures are the drawings' own: a change of the drawing code
// that moves a pixel at the catalogue's size shows here.
int Check(const QString& dir) {
  int differing = 0;
  for (const BitmapInfo& info : AllBitmaps()) {
    const QImage drawn = skingen::RenderBitmap(info).convertToFormat(QImage::Format_RGB32);
    const QImage stored = QImage(FileOf(dir, info, 1)).convertToFormat(QImage::Format_RGB32);
    if (stored.isNull() || stored.size() != drawn.size()) {
      std::fprintf(stderr, "%s: no picture of the catalogued size\n", BitmapKey(info).c_str());
      ++differing;
      continue;
    }
    int pixels = 0;
    for (int y = 0; y < drawn.height(); ++y) {
      for (int x = 0; x < drawn.width(); ++x) pixels += drawn.pixel(x, y) != stored.pixel(x, y) ? 1 : 0;
    }
    if (pixels > 0) {
      std::fprintf(stderr, "%s: %d pixels differ\n", BitmapKey(info).c_str(), pixels);
      ++differing;
    }
  }
  if (differing == 0) std::printf("every picture is as drawn\n");
  return differing == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (!skingen::LoadPrintFonts()) {
    std::fprintf(stderr, "the Liberation fonts are missing (package fonts-liberation2)\n");
    return 1;
  }
  const bool covered = CheckCoverage();

  if (argc >= 4 && std::strcmp(argv[1], "--preview") == 0) {
    const bool playing = argc >= 5 && std::strcmp(argv[4], "playing") == 0;
    const QImage rack = skingen::ComposeRackPreview(
        QString::fromLocal8Bit(argv[2]), playing ? skingen::PreviewState::Playing : skingen::PreviewState::Resting);
    if (rack.isNull() || !rack.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
      std::fprintf(stderr, "cannot compose the preview\n");
      return 1;
    }
    return 0;
  }
  if (argc == 4 && std::strcmp(argv[1], "--icon") == 0) {
    char* end = nullptr;
    const long size = std::strtol(argv[2], &end, 10);
    if (end == argv[2] || *end != '\0' || size < 16 || size > 1024) {
      std::fprintf(stderr, "icon size %s is not a number from 16 to 1024\n", argv[2]);
      return 2;
    }
    if (!skingen::RenderIcon(static_cast<int>(size)).save(QString::fromLocal8Bit(argv[3]), "PNG", 9)) {
      std::fprintf(stderr, "cannot write %s\n", argv[3]);
      return 1;
    }
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[1], "--check") == 0) return Check(QString::fromLocal8Bit(argv[2])) != 0 || !covered;
  int scale = 1;
  int first = 1;
  if (argc == 4 && std::strcmp(argv[1], "--scale") == 0) {
    scale = std::atoi(argv[2]);
    first = 3;
    if (std::find(std::begin(skingen::kArtScales), std::end(skingen::kArtScales), scale) ==
        std::end(skingen::kArtScales)) {
      std::fprintf(stderr, "scale %s is not 1, 2 or 3\n", argv[2]);
      return 2;
    }
  }
  // Incomplete coverage still writes what there is, but fails.
  if (argc == first + 1 && argv[first][0] != '-') {
    return WriteAll(QString::fromLocal8Bit(argv[first]), scale) != 0 || !covered;
  }

  std::fprintf(stderr,
               "usage: %s [--scale 2|3] <bitmap-dir>\n"
               "       %s --check <bitmap-dir>\n"
               "       %s --preview <bitmap-dir> <out.png> [playing]\n"
               "       %s --icon <size> <out.png>\n",
               argv[0], argv[0], argv[0], argv[0]);
  return 2;
}
