// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/rack_preview.h"

#include <QPainter>
#include <cstdio>

#include "resources/bitmap_catalog.h"
#include "tools/skingen/mixer_channels.h"
#include "tools/skingen/rack_layout.h"

namespace skingen {
namespace {

// Builds the rack picture by painting bitmap files, found by id or name, onto one canvas from back
// to front. Composer owns the painter and remembers any failed load; ComposeRackPreview works out
// the unit tops, paints faceplates, logo and keys through it, then passes it to one function per
// unit for the live pieces. These add their unit's top to each y, except the mixer's, whose unit
// starts at 0. The shared flag is read only at the end and decides whether the caller gets the
// picture.
class Composer {
 public:
  // The painter keeps a pointer to the canvas, so the canvas must outlive the Composer.
  Composer(const QString& dir, QImage& canvas) : dir_(dir), p_(&canvas) {
    p_.translate(1, 1);  // the window's one-pixel border
  }

  bool ok() const { return ok_; }
  QPainter& painter() { return p_; }

  void Put(int id, int x, int y) { Put(FindBitmapInfo(id), x, y); }
  void Put(const char* name, int x, int y) { Put(FindBitmapInfo(name), x, y); }
  void Put(const BitmapInfo* info, int x, int y) {
    const QImage image = Load(info);
    if (!image.isNull()) p_.drawImage(x, y, image);
  }
  // Columns [sx, sx + width) of bitmap `id`, as a deck draws half a reel.
  void PutPart(int id, int sx, int width, int x, int y) {
    const QImage image = Load(FindBitmapInfo(id));
    if (!image.isNull()) p_.drawImage(QPoint(x, y), image, QRect(sx, 0, width, image.height()));
  }

 private:
  QImage Load(const BitmapInfo* info) {
    QImage image;
    if (info != nullptr) {
      const QString path = dir_ + "/" + QString::fromStdString(BitmapKey(*info)) + ".png";
      image.load(path);
      if (image.isNull()) std::fprintf(stderr, "missing %s\n", qPrintable(path));
    }
    // Catches both a null info and a file that would not load. The flag is never set back, so one
    // missing bitmap spoils the result, though painting goes on.
    if (image.isNull()) ok_ = false;
    return image;
  }

  QString dir_;
  QPainter p_;
  bool ok_ = true;
};

struct Tops {
  int unit[int(Unit::Count)];
};

// Stacks the units in the order of Units(): each top is the sum of the heights before it.
Tops AllShown() {
  Tops t{};
  int y = 0;
  for (const UnitRow& row : Units()) {
    t.unit[int(row.unit)] = y;
    y += row.height;
  }
  return t;
}

void MixerLive(Composer& c, PreviewState state) {
  // Sample levels, read by strip index, so the table needs an entry for each row of
  // ChannelStrips().
  static const int kLit[] = {13, 10, 12, 9, 4, 0};
  int i = 0;
  for (const ChannelStrip& s : ChannelStrips()) {
    const int lit = state == PreviewState::Playing ? kLit[i] : 16;
    for (int seg = 0; seg < kSegmentsPerBar; ++seg) {
      // The last `lit` segments take the lit bitmap: with 13, the first kSegmentsPerBar - 13 stay
      // dark.
      const int id = seg < kSegmentsPerBar - lit ? s.darkSegmentBitmap : s.litSegmentBitmap;
      const int y = s.barY + seg * s.segmentPitch;
      c.Put(id, s.barX, y);
      if (IsStereo(s)) c.Put(id, s.barX + s.rightBarDx, y);
    }
    c.Put(i == 0 ? s.selectedLabelBitmap : s.labelBitmap, s.labelX, s.labelY);
    ++i;
  }
  for (int y : {24, 44, 64}) c.Put(212, 339, y);
  c.Put(210, 339, 84);
  c.Put(231, 432, 41);
  c.painter().fillRect(455, 42, 1, 6, QColor(0, 255, 255));
}

void MidiLive(Composer& c, int top, PreviewState state) {
  if (state == PreviewState::Resting) {
    c.Put(236, 73, top + 9);
    c.Put(237, 86, top + 18);
    return;
  }
  c.Put(235, 73, top + 9);
  QPainter& p = c.painter();
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPixelSize(13);
  p.setFont(font);
  p.fillRect(80, top + 13, 110, 13, Qt::black);
  p.setPen(QColor(255, 255, 0));
  p.drawText(QRect(80, top + 13, 110, 13), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("CANYON.MID"));
  p.drawText(QRect(80, top + 26, 110, 13), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("00:02:58"));
  p.setPen(QColor(0, 255, 255));
  p.drawText(QRect(190, top + 26, 111, 13), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("00:01:12"));
  p.setBrush(Qt::NoBrush);
  // The one-pixel outline covers 104 by 7 pixels and leaves 102 by 5 inside. The fill is the
  // elapsed share: 1:12 of 2:58 is 72 / 178, and 102 times that is about 41.
  p.drawRect(193, top + 16, 103, 6);
  p.fillRect(194, top + 17, 41, 5, QColor(0, 255, 255));
}

void WaveLive(Composer& c, int top, PreviewState state) {
  c.Put(171, 463, top + 119);
  c.Put(187, 112, top + 117);
  c.Put(188, 408, top + 117);
  if (state == PreviewState::Resting) return;
  // Tape1 in the picture view: half a reel at the left edge, a whole one
  // right of the middle. Tape2 in the information view.
  c.PutPart(248, 29, 30, 132, top + 58);
  c.Put(248, 132 + 52, top + 58);
  QPainter& p = c.painter();
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPixelSize(14);
  p.setFont(font);
  p.setPen(QColor(255, 255, 0));
  p.drawText(QRect(271, top + 58, 126, 14), Qt::AlignRight | Qt::AlignTop, QStringLiteral("TAKE01.WAV"));
  p.drawText(QRect(271, top + 72, 126, 14), Qt::AlignRight | Qt::AlignTop, QStringLiteral("Stereo 44.100KHz 16-bits"));
  // This row is split at 271 + 63 = 334, so the two times share the width of the rows above.
  p.drawText(QRect(334, top + 86, 63, 14), Qt::AlignRight | Qt::AlignTop, QStringLiteral("03:07.250"));
  p.setPen(QColor(0, 255, 255));
  p.drawText(QRect(271, top + 86, 63, 14), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("01:05"));
  p.fillRect(139, top + 111, 45, 3, QColor(0, 255, 255));
  p.fillRect(277, top + 111, 39, 3, QColor(0, 255, 255));
}

void CdLive(Composer& c, int top, PreviewState state) {
  static const int kPlaces[] = {96, 116, 147, 167, 201, 221};
  if (state == PreviewState::Resting) {
    for (int x : kPlaces) c.Put(989, x, top + 47);
    c.Put(139, 106, top + 18);
    c.Put(140, 148, top + 20);
    c.Put(141, 208, top + 19);
    return;
  }
  static const int kDigits[] = {0, 3, 0, 4, 0, 7};
  // Digit bitmaps follow each other from 990, so a 3 is bitmap 993; the pairs read 03, 04 and 07.
  for (int i = 0; i < 6; ++i) c.Put(990 + kDigits[i], kPlaces[i], top + 47);
  c.Put(128, 106, top + 18);
  c.Put(126, 148, top + 20);
  c.Put(127, 208, top + 19);
  QPainter& p = c.painter();
  QFont font(QStringLiteral("Liberation Serif"));
  font.setPixelSize(14);
  p.setFont(font);
  for (int cell = 0; cell < 16; ++cell) {
    // Cells of 13 pixels at a pitch of 14 leave a one-pixel gap. Cell 5 is column 1, row 1, at x
    // 264 and top + 30.
    const QRect r(250 + 14 * (cell % 4), top + 16 + 14 * (cell / 4), 13, 13);
    p.fillRect(r, Qt::black);
    // The last four cells are blacked out but get no number.
    if (cell >= 12) continue;
    // Cell 2 prints "3", the same number as the first digit pair.
    p.setPen(cell == 2 ? QColor(255, 0, 0) : QColor(255, 255, 0));
    p.drawText(r, Qt::AlignHCenter | Qt::AlignTop, QString::number(cell + 1));
  }
  p.fillRect(97, top + 77, 200, 14, Qt::black);
  p.setPen(QColor(255, 255, 0));
  p.drawText(QRect(97, top + 77, 200, 14), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("Night Drive"));
}

}  // namespace

QImage ComposeRackPreview(const QString& bitmapDir, PreviewState state) {
  const Tops tops = AllShown();
  int height = 0;
  for (const UnitRow& row : Units()) height += row.height;
  QImage canvas(583, height + 2, QImage::Format_RGB32);
  canvas.fill(QColor(8, 8, 8));
  Composer c(bitmapDir, canvas);
  for (const UnitRow& row : Units()) c.Put(row.bitmap, 0, tops.unit[int(row.unit)]);
  c.Put("OEMLOGOBMP", 16, 60);
  for (const KeySpot& key : KeySpots()) {
    if (key.command == 5010) continue;  // only with the effects stage
    c.Put(key.upBitmap, key.x, tops.unit[int(key.unit)] + key.y);
  }
  // The footer's top is also the foot of the lowest unit above it, so passing it as the unit
  // height gives the key's place in rack coordinates.
  const QRect close = CloseKeyRect(tops.unit[int(Unit::Footer)]);
  c.Put(CloseKeyUp(), close.x(), close.y());
  MixerLive(c, state);
  MidiLive(c, tops.unit[int(Unit::Midi)], state);
  WaveLive(c, tops.unit[int(Unit::Wave)], state);
  CdLive(c, tops.unit[int(Unit::Cd)], state);
  // Checked after all painting, so a single run reports every bitmap file that failed to load.
  if (!c.ok()) return QImage();
  return canvas;
}

}  // namespace skingen
