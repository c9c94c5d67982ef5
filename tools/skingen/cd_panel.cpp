// SPDX-License-Identifier: GPL-3.0-or-later
// The CD player's faceplate "ZIRCDPLYBMP": the display window with every
// LED segment glowing faintly (88 88:88), its colon and the T, M, S marks,
// the track grid and the text strip; the disc tray and the keys.

#include <QPainter>

#include "tools/skingen/art.h"
#include "tools/skingen/crisp.h"
#include "tools/skingen/fixtures.h"
#include "tools/skingen/led_segments.h"
#include "tools/skingen/metal.h"
#include "tools/skingen/palette.h"
#include "tools/skingen/panel_art.h"
#include "tools/skingen/panel_kit.h"
#include "tools/skingen/pixel_font.h"
#include "tools/skingen/print.h"
#include "tools/skingen/symbols.h"

namespace skingen {
namespace {

// Prints the fixed background of the CD player: everything that stays the same whatever the player
// is doing. DrawCdPanel lays the chassis first and then has Display, Tray, Keys and Title print on
// it through one shared painter. Positions are logical pixels of the whole panel, while the key
// positions come from KeyRect by command number, so the prints around a key follow it when it
// moves.
const QRect kGlass(88, 9, 224, 88);
// Figures of a pair stand 20 pixels apart. The gap from 167 to 201 is wider than the one from 116
// to 147 because the colon stands in it, at 188.
static const int kFigureX[] = {96, 116, 147, 167, 201, 221};
constexpr int kFigureY = 47;

struct PairMark {
  int left;  // x of the pair's first figure
  const char* text;
};

// Each left repeats the first x of a pair in kFigureX, so the two tables have to change together.
static const PairMark kPairMarks[] = {{96, "T"}, {147, "M"}, {201, "S"}};

void Display(QPainter& p) {
  DisplayWindow(p, kGlass, 3);
  // With no segment bit set, all seven segments are drawn in the ghost colour, which shows as a
  // faint 8.
  for (int x : kFigureX) DrawLedFigure(p, QPointF(x, kFigureY), 0);
  DrawLedColon(p, QPointF(188, kFigureY));
  for (const PairMark& m : kPairMarks) {
    // A figure is 16 wide, so this is the last column of the pair's first figure: 96 + 15 = 111
    // for the T.
    DrawPixelText(p, m.left + 16 - 1, 39, PixelFace::Small5, m.text, palette::kCyanPrint);
  }
  // The grid's cells are 13 pixels on a 14-pixel pitch; the lines between
  // them are printed on the glass.
  for (int i = 0; i <= 4; ++i) {
    // Five lines each way enclose 4 x 4 cells. They stand at x = 249, 263, 277, 291 and 305, and
    // at y = 15 to 71 in the same steps.
    Rule(p, 249 + 14 * i, 15, 249 + 14 * i, 71, palette::kGridLine);
    Rule(p, 249, 15 + 14 * i, 305, 15 + 14 * i, palette::kGridLine);
  }
  // Outline puts its right line at 96 + 201 = 297 and its lower one at 76 + 15 = 91, which leaves
  // 200 x 14 pixels free inside.
  Outline(p, QRect(96, 76, 201, 15), palette::kGridLine);
}

void Tray(QPainter& p) {
  const QRect tray(341, 13, 208, 30);
  p.fillRect(tray, QColor(30, 31, 35));
  SunkenEdge(p, tray.adjusted(-1, -1, 1, 1), 40, 160);
  RaisedEdge(p, tray, 34, 120);
  // The slot the drawer comes out of.
  p.fillRect(350, 34, 190, 2, QColor(6, 6, 7));
  // Rule includes both ends, so 350 to 539 is exactly the 190 pixels of the slot above it.
  Rule(p, 350, 36, 539, 36, QColor(255, 255, 255, 28));
  Print(p, 351, 19, Anchor::Left, QStringLiteral("COMPACT DISC"), palette::kPrint, PrintFont(Type::CaptionBold, 8));
  Print(p, 538, 20, Anchor::Right, QStringLiteral("DIGITAL AUDIO"), palette::kPrintDim, PrintFont(Type::Caption, 6));
}

struct SmallKey {
  int command;
  Symbol symbol;
};

static const SmallKey kSmallKeys[] = {
    {8005, Symbol::PrevTrack}, {8006, Symbol::NextTrack}, {8007, Symbol::Rewind},
    {8008, Symbol::Forward},   {8009, Symbol::Minus},     {8010, Symbol::Plus},
};

struct Under {
  int command;
  const char* text;
};

static const Under kUnder[] = {{8004, "OPEN / CLOSE"}, {8002, "STOP"}, {8003, "PAUSE"}, {8001, "PLAY"}};

void Keys(QPainter& p) {
  // The wells come first, so that the symbols and captions lie on top of whatever the wells cover.
  PrintKeyWells(p, Unit::Cd);
  for (const SmallKey& k : kSmallKeys) {
    const QRect key = KeyRect(k.command);
    // QRect::center() rounds down to a whole pixel, and the added 1 makes up for it on keys of
    // even width.
    DrawSymbol(p, k.symbol, QPointF(key.center().x() + 1.0, 69.5), 6, palette::kPrint);
  }
  PrintGroupCaption(p, 352, 404, 56, "TRACK");
  PrintGroupCaption(p, 420, 472, 56, "SEARCH");
  PrintGroupCaption(p, 488, 540, 56, "VOLUME");
  const QFont font = PrintFont(Type::Caption, 7);
  for (const Under& u : kUnder) {
    const QRect key = KeyRect(u.command);
    // On a key 52 wide whose left is 0, center().x() is 25 and the true middle is 26.
    Print(p, key.center().x() + 1, 132, Anchor::Centre, QString::fromLatin1(u.text), palette::kPrint, font);
  }
}

void Title(QPainter& p) {
  // Pen, brush and antialiasing are set for the disc alone; restore() drops them before the text
  // is printed.
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const QPointF c(41, 38);
  p.setPen(QPen(QColor(150, 153, 160), 1.0));
  p.setBrush(Qt::NoBrush);
  for (double r : {17.0, 12.0}) p.drawEllipse(c, r, r);
  p.setBrush(QColor(150, 153, 160));
  p.drawEllipse(c, 4.0, 4.0);
  p.setBrush(QColor(46, 48, 52));
  p.drawEllipse(c, 1.6, 1.6);
  p.restore();
  Print(p, 41, 62, Anchor::Centre, QStringLiteral("CD PLAYER"), palette::kPrint, PrintFont(Type::CaptionBold, 7));
  Print(p, 41, 72, Anchor::Centre, QStringLiteral("1-BIT DAC"), palette::kPrintDim, PrintFont(Type::Caption, 6));
}

}  // namespace

void DrawCdPanel(QImage& image, int) {
  // The chassis is painted through the image itself, before the painter below is opened, since a
  // QImage takes only one active painter at a time.
  PanelChassis(image, 0x4d5e6f70);
  QPainter p(&image);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  Display(p);
  Tray(p);
  Keys(p);
  Title(p);
  PrintCloseWell(p, LogicalSize(image).height(), "CD", "PLAYER");
}

}  // namespace skingen
