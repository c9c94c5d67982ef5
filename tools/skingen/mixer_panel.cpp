// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer unit's faceplate "ZIRMIXERBMP": the level window with its six
// channel strips, the panel switches with their lamps, the volume and
// balance cluster, the logo slot and the brand.

#include <QPainter>

#include "tools/skingen/art.h"
#include "tools/skingen/fixtures.h"
#include "tools/skingen/metal.h"
#include "tools/skingen/mixer_channels.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/panel_art.h"
#include "tools/skingen/panel_kit.h"
#include "tools/skingen/pixel_font.h"
#include "tools/skingen/print.h"
#include "tools/skingen/symbols.h"

namespace skingen {
namespace {

const QRect kLevelGlass(80, 11, 223, 89);
const QRect kLogoSlot(16, 60, 50, 35);
const QRect kScale(432, 41, 46, 8);

struct LampRow {
  int y;
  const char* caption;
};

static const LampRow kLamps[] = {
    {24, "MIDI"},
    {44, "WAVE"},
    {64, "CD"},
    {84, "MUTE"},
};

void LevelWindow(QPainter& p) {
  DisplayWindow(p, kLevelGlass, 3);
  for (const ChannelStrip& s : ChannelStrips()) {
    for (int i = 0; i < kSegmentsPerBar; ++i) {
      const int y = s.barY + i * s.segmentPitch;
      Stamp(p, s.darkSegmentBitmap, s.barX, y);
      if (IsStereo(s)) Stamp(p, s.darkSegmentBitmap, s.barX + s.rightBarDx, y);
    }
    Stamp(p, s.labelBitmap, s.labelX, s.labelY);
    const QColor legend(0, 120, 130);
    if (IsStereo(s)) {
      DrawPixelText(p, s.barX + s.segmentWidth / 2 - 1, 15, PixelFace::Small5, "L", legend);
      DrawPixelText(p, s.barX + s.rightBarDx + s.segmentWidth / 2 - 1, 15, PixelFace::Small5, "R", legend);
    }
  }
  // Scale ticks beside the master bars, every fourth segment.
  p.save();
  for (int i = 0; i <= 16; i += 4) {
    const int y = 22 + std::min(i, 15) * 4;
    p.fillRect(83, y, i % 8 == 0 ? 3 : 2, 2, QColor(0, 110, 120));
  }
  p.restore();
}

void SwitchColumn(QPainter& p) {
  const QFont font = PrintFont(Type::Caption, 7);
  for (const LampRow& lamp : kLamps) {
    const QRect r(339, lamp.y, 3, 3);
    LampSocket(p, r);
    Stamp(p, 210, r.x(), r.y());
    Print(p, 334, lamp.y - 1, Anchor::Right, QString::fromLatin1(lamp.caption), palette::kPrint, font);
  }
}

void EnhancementSpot(QPainter& p) {
  // Without the effects stage the key is absent: its place shows the maker's
  // surround emblem, which the key face covers when it is there.
  const QRect spot(374, 76, 20, 20);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(120, 123, 130), 1.0));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRectF(spot).adjusted(1.5, 1.5, -1.5, -1.5));
  p.restore();
  DrawSymbol(p, Symbol::Surround, QRectF(spot).center(), 10, QColor(120, 123, 130));
}

void ControlCluster(QPainter& p) {
  const QRect scaleWindow = kScale.adjusted(-1, -1, 1, 1);
  SunkenEdge(p, scaleWindow.adjusted(-1, -1, 1, 1), 50, 170);
  p.fillRect(scaleWindow, palette::kGlass);
  Stamp(p, 231, kScale.x(), kScale.y());
  PrintGroupCaption(p, 404, 506, 4, "BALANCE");
  PrintGroupCaption(p, 430, 480, 102, "CHANNEL");
}

// The slot holds the blank plate, so a logo setting without a bitmap of its
// own leaves the slot looking finished.
void LogoSlot(QPainter& p) {
  const QRect r = kLogoSlot.adjusted(-1, -1, 1, 1);
  SunkenEdge(p, r.adjusted(-1, -1, 1, 1), 50, 170);
  p.fillRect(r, palette::kWell);
  p.drawImage(kLogoSlot.topLeft(), RenderBitmap("NOLOGOBMP", ScaleOf(p)));
  const QRect minimise = KeyRect(4998);
  Print(p, minimise.center().x() + 1, 40, Anchor::Centre, QStringLiteral("MINIMIZE"), palette::kPrintDim,
        PrintFont(Type::Caption, 6));
}

void Brand(QPainter& p) {
  const int mid = 539;
  Print(p, mid, 18, Anchor::Centre, QStringLiteral("JOV300"), QColor(236, 238, 242), PrintFont(Type::Brand, 15));
  p.fillRect(514, 37, 51, 1, palette::kPrintAccent);
  Print(p, mid, 41, Anchor::Centre, QStringLiteral("SOUND UTILITY"), palette::kPrintDim, PrintFont(Type::Caption, 6));
  Print(p, mid, 80, Anchor::Centre, QStringLiteral("6-CHANNEL"), palette::kPrintDim, PrintFont(Type::Caption, 6));
  Print(p, mid, 89, Anchor::Centre, QStringLiteral("STEREO MIXER"), palette::kPrintDim, PrintFont(Type::Caption, 6));
}

}  // namespace

void DrawMixerPanel(QImage& image, int) {
  PanelChassis(image, 0x1a2b3c4d);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  LevelWindow(p);
  SwitchColumn(p);
  EnhancementSpot(p);
  PrintKeyWells(p, Unit::Mixer, 5010);
  ControlCluster(p);
  LogoSlot(p);
  Brand(p);
}

}  // namespace skingen
