// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI deck's faceplate "ZIRMIDIBMP": display window, note symbol that
// opens the deck's menu, and the transport and volume keys.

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

namespace skingen {
namespace {

// Builds the MIDI faceplate from the back forwards. The chassis covers the whole image, so it
// comes first; the display window, menu symbol, key wells and captions are then laid over it.
// Positions of keys and touch areas are looked up by command number, so the printing follows the
// layout.
struct KeyCaption {
  int command;
  const char* text;
};

static const KeyCaption kCaptions[] = {
    {6002, "STOP"},
    {6003, "PAUSE"},
    {6004, "PLAY"},
};

void NoteSymbol(QPainter& p) {
  const QRect area = TouchRect(6001);
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(130, 134, 142), 1.0));
  p.setBrush(QColor(26, 27, 30));
  p.drawEllipse(QRectF(area).adjusted(2.5, 2.5, -2.5, -2.5));
  p.restore();
  // The symbol goes on after the restore, so it does not inherit the disc's pen and brush.
  DrawSymbol(p, Symbol::Note, QRectF(area).center() + QPointF(0, 0.5), 12, palette::kPrint);
  Print(p, area.center().x() + 1, 5, Anchor::Centre, QStringLiteral("MENU"), palette::kPrint,
        PrintFont(Type::Caption, 6));
}

}  // namespace

void DrawMidiPanel(QImage& image, int) {
  PanelChassis(image, 0x2b3c4d5e);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  PrintCloseWell(p, LogicalSize(image).height(), "MIDI", "PLAYER");
  const QRect display = TouchRect(6009);
  DisplayWindow(p, display, 2);
  // The window is drawn first, so that the information view, bitmap 235, lies on top of its glass.
  Stamp(p, 235, display.x(), display.y());
  NoteSymbol(p);
  PrintKeyWells(p, Unit::Midi);
  const QFont font = PrintFont(Type::Caption, 6);
  for (const KeyCaption& c : kCaptions) {
    const QRect key = KeyRect(c.command);
    // QRect::center() rounds down, so one is added: a key at x = 10, 20 wide, has centre 19 and
    // its middle at 20.
    Print(p, key.center().x() + 1, 5, Anchor::Centre, QString::fromLatin1(c.text), palette::kPrint, font);
  }
  PrintGroupCaption(p, 447, 500, 4, "SEARCH");
  PrintGroupCaption(p, 507, 560, 4, "VOLUME");
}

}  // namespace skingen
