// jov300-skingen: draws every bitmap of the rack's skin.
//
//   jov300-skingen <bitmap-dir>
//       writes <key>.png for every catalogued bitmap into <bitmap-dir>
//   jov300-skingen --preview <bitmap-dir> <out.png> [playing]
//       composes the whole rack from the PNG files in <bitmap-dir>
//   jov300-skingen --icon <size> <out.png>
//       draws the program's icon at <size> x <size> pixels for the desktop

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <cstring>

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

int WriteAll(const QString& dir) {
  if (!QDir().mkpath(dir)) {
    std::fprintf(stderr, "cannot create %s\n", qPrintable(dir));
    return 1;
  }
  int written = 0;
  for (const BitmapInfo& info : AllBitmaps()) {
    const QImage image = skingen::RenderBitmap(info);
    const QString path = dir + "/" + QString::fromStdString(BitmapKey(info)) + ".png";
    if (!image.save(path, "PNG", 9)) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
      return 1;
    }
    ++written;
  }
  std::printf("%d bitmaps written to %s\n", written, qPrintable(dir));
  return 0;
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
  // Incomplete coverage still writes what there is, but fails.
  if (argc == 2 && argv[1][0] != '-') return WriteAll(QString::fromLocal8Bit(argv[1])) != 0 || !covered;

  std::fprintf(stderr,
               "usage: %s <bitmap-dir>\n"
               "       %s --preview <bitmap-dir> <out.png> [playing]\n"
               "       %s --icon <size> <out.png>\n",
               argv[0], argv[0], argv[0]);
  return 2;
}
