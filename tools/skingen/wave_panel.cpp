// SPDX-License-Identifier: GPL-3.0-or-later
// The double cassette deck's faceplate "ZIRWAVEBMP". The two doors mirror
// each other about x 264.5: TAPE I plays, TAPE II plays and records. Each
// door has its OPEN mark, display window, progress slot, lamp and label at
// the places the deck's touch areas and displays use.

#include <QLinearGradient>
#include <QPainter>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/fixtures.h"
#include "tools/skingen/metal.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/panel_art.h"
#include "tools/skingen/panel_kit.h"
#include "tools/skingen/print.h"
#include "tools/skingen/symbols.h"
#include "wave/deck_geometry.h"

namespace skingen {
namespace {

// Paints the faceplate from the back forwards: chassis, doors, key wells, then the remaining print
// and the close key's well. A Door row gathers what differs between the two decks, so one DrawDoor
// serves both, with `left` choosing the side for the print. Doors, bars and lamps come from the
// deck geometry, while windows, marks and key captions are looked up by command through TouchRect
// and KeyRect. Those return an empty rectangle for an unknown command, so the commands here must
// match the control tables.
struct Door {
  QRect door;
  int openMark;  // touch area commands
  int window;
  int label;
  QRect bar;
  QRect lamp;
  const char* name;
  const char* duty;
  const char* deck;
  bool left;  // the door on the left prints towards the left edge
};

QRect Of(const DeckRect& r) { return QRect(r.x, r.y, r.width, r.height); }

static const Door kDoors[] = {
    {Of(kTape1Door), 7020, 7023, 7025, Of(kTape1Bar), QRect(kTape1LampX, kLampY, kLampWidth, kLampHeight), "TAPE I",
     "PLAYBACK", "DECK A", true},
    {Of(kTape2Door), 7021, 7024, 7026, Of(kTape2Bar), QRect(kTape2LampX, kLampY, kLampWidth, kLampHeight), "TAPE II",
     "REC / PLAY", "DECK B", false},
};

void DoorPlate(QPainter& p, const QRect& r) {
  QLinearGradient fill(0, r.top(), 0, r.bottom());
  fill.setColorAt(0.0, QColor(38, 39, 43));
  fill.setColorAt(1.0, QColor(26, 27, 30));
  p.fillRect(r, fill);
  // The sunken edge runs one pixel outside the door and the raised edge on its rim, so the area
  // around r must be free.
  SunkenEdge(p, r.adjusted(-1, -1, 1, 1), 40, 160);
  RaisedEdge(p, r, 34, 120);
}

void OpenMark(QPainter& p, const QRect& area) {
  PrintedFrame(p, area, QColor(120, 124, 132), 2);
  // QRect::center() rounds down, so for an even width the added 1 gives the true middle. At size 5
  // the symbol spans top + 3 to top + 8, clear of the capitals at top + 10.
  DrawSymbol(p, Symbol::Eject, QPointF(area.center().x() + 1.0, area.top() + 5.5), 5, palette::kPrint);
  Print(p, area.center().x() + 1, area.top() + 10, Anchor::Centre, QStringLiteral("OPEN"), palette::kPrint,
        PrintFont(Type::Caption, 6));
}

void DeckLabel(QPainter& p, const Door& d) {
  const QRect area = TouchRect(d.label);
  LampSocket(p, d.lamp);
  // The faceplate carries the dark lamp, so the deck looks unlit until a live lamp is drawn over
  // it.
  Stamp(p, 188, d.lamp.x(), d.lamp.y());
  Print(p, area.center().x() + 1, area.top() + 8, Anchor::Centre, QString::fromLatin1(d.name), palette::kPrint,
        PrintFont(Type::CaptionBold, 7));
}

void DrawDoor(QPainter& p, const Door& d) {
  DoorPlate(p, d.door);
  const QRect window = TouchRect(d.window);
  DisplayWindow(p, window, 2);
  // One pixel larger than the bar on every side, so a full bar still has a black margin within the
  // sunken edge.
  const QRect slot = d.bar.adjusted(-1, -1, 1, 1);
  SunkenEdge(p, slot.adjusted(-1, -1, 1, 1), 40, 180);
  p.fillRect(slot, Qt::black);
  OpenMark(p, TouchRect(d.openMark));
  DeckLabel(p, d);
  // The door's own print: its name and duty at the outer top corner, and
  // the cassette's side label beside the window.
  const QFont name = PrintFont(Type::CaptionBold, 8);
  const QFont duty = PrintFont(Type::Caption, 6);
  // right() is the last pixel inside, one less than left + width, so right() - 7 leaves the same 8
  // pixels free as left() + 8. The 27 and 26 further down mirror each other in the same way.
  const int x = d.left ? d.door.left() + 8 : d.door.right() - 7;
  const Anchor a = d.left ? Anchor::Left : Anchor::Right;
  // The larger bold font goes to d.duty and the small one to d.deck; d.name is printed by
  // DeckLabel.
  Print(p, x, d.door.top() + 8, a, QString::fromLatin1(d.duty), palette::kPrint, name);
  Print(p, x, d.door.top() + 20, a, QString::fromLatin1(d.deck), palette::kPrintDim, duty);
  const int side = d.left ? d.door.left() + 27 : d.door.right() - 26;
  // These three heights are fixed on the panel, 11 pixels apart, and do not follow the door if it
  // is moved.
  Print(p, side, 64, Anchor::Centre, QStringLiteral("PCM"), palette::kPrintDim, duty);
  Print(p, side, 75, Anchor::Centre, QStringLiteral("STEREO"), palette::kPrintDim, duty);
  Print(p, side, 86, Anchor::Centre, QStringLiteral("DIGITAL"), palette::kPrintDim, duty);
}

void TransportColumn(QPainter& p) {
  const QFont font = PrintFont(Type::Caption, 7);
  const QRect input = KeyRect(7027);
  const QRect select = KeyRect(7022);
  // right() + 6 leaves five clear pixels between the key and its caption.
  Print(p, input.right() + 6, input.top() + 5, Anchor::Left, QStringLiteral("REC.INPUT"), palette::kPrint, font);
  Print(p, select.right() + 6, select.top() + 5, Anchor::Left, QStringLiteral("TAPE I / II"), palette::kPrint, font);
  PrintGroupCaption(p, 463, 512, 86, "SEARCH");
  PrintGroupCaption(p, 512, 560, 86, "VOLUME");
  struct Under {
    int command;
    const char* text;
  };
  static const Under kUnder[] = {{7001, "REC"}, {7002, "STOP"}, {7003, "PLAY / PAUSE"}};
  const QFont under = PrintFont(Type::Caption, 6);
  for (const Under& u : kUnder) {
    const QRect key = KeyRect(u.command);
    const QColor ink = u.command == 7001 ? palette::kPrintAccent : palette::kPrint;
    // A fixed height puts the three captions on one line whatever the heights of their keys.
    Print(p, key.center().x() + 1, 150, Anchor::Centre, QString::fromLatin1(u.text), ink, under);
  }
}

void Title(QPainter& p) {
  Print(p, 18, 16, Anchor::Left, QStringLiteral("DUAL"), palette::kPrint, PrintFont(Type::Brand, 11));
  Print(p, 18, 31, Anchor::Left, QStringLiteral("WAVE DECK"), palette::kPrintDim, PrintFont(Type::Caption, 6));
  p.fillRect(18, 41, 44, 1, palette::kPrintAccent);
  Print(p, 18, 46, Anchor::Left, QStringLiteral("FULL DUPLEX"), palette::kPrintDim, PrintFont(Type::Caption, 6));
  Print(p, 18, 56, Anchor::Left, QStringLiteral("SYNC REC"), palette::kPrintDim, PrintFont(Type::Caption, 6));
}

}  // namespace

void DrawWavePanel(QImage& image, int) {
  // Comes before the painter is opened: it works on the image itself, and Qt allows only one
  // active painter on an image at a time.
  PanelChassis(image, 0x3c4d5e6f);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  for (const Door& d : kDoors) DrawDoor(p, d);
  PrintKeyWells(p, Unit::Wave);
  TransportColumn(p);
  Title(p);
  // Logical height, not the pixel height, which may be a multiple of it when the image carries a
  // scale.
  PrintCloseWell(p, LogicalSize(image).height(), "TAPE", "DECK");
}

}  // namespace skingen
