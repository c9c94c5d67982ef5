// SPDX-License-Identifier: GPL-3.0-or-later
// The embedded PNG files themselves: present at their sizes, and showing
// what the program relies on them to show.

#include <gtest/gtest.h>

#include <QImage>
#include <QString>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "resources/bitmap_catalog.h"
#include "tests/resources/described_bitmaps.h"

namespace {

QImage Load(const BitmapInfo* info, int scale = 1) {
  if (info == nullptr) return QImage();
  return QImage(QString::fromStdString(BitmapResourcePath(BitmapKey(*info), scale)))
      .convertToFormat(QImage::Format_RGB32);
}
QImage Load(int id, int scale = 1) { return Load(FindBitmapInfo(id), scale); }
QImage Load(const char* name, int scale = 1) { return Load(FindBitmapInfo(name), scale); }

// The art as the build embeds it: the catalogue's size and twice and three times it.
constexpr int kScales[] = {1, 2, 3};

// QRect's right() and bottom() are the last column and row inside the rectangle, hence the <= in
// both loops: a 13 wide rectangle at x 250 ends at 262. An empty rectangle counts as black.
bool AllBlack(const QImage& image, const QRect& r) {
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int x = r.left(); x <= r.right(); ++x) {
      if (qRed(image.pixel(x, y)) | qGreen(image.pixel(x, y)) | qBlue(image.pixel(x, y))) return false;
    }
  }
  return true;
}

struct Mean {
  double r = 0, g = 0, b = 0;
};

// The mean colour of the pixels that are not black: the lettering of a
// label, the whole face of a lamp or segment.
Mean InkAverage(const QImage& image) {
  Mean m;
  int n = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = image.pixel(x, y);
      // The mask drops the alpha byte, which is 0xff in this format and would keep even a black
      // pixel from comparing equal to 0.
      if ((c & 0xffffff) == 0) continue;
      m.r += qRed(c);
      m.g += qGreen(c);
      m.b += qBlue(c);
      ++n;
    }
  }
  // An image with no ink keeps a mean of zero instead of dividing by zero, and HueOf then calls it
  // Dark.
  if (n > 0) {
    m.r /= n;
    m.g /= n;
    m.b /= n;
  }
  return m;
}

TEST(EmbeddedBitmaps, EveryCatalogueEntryLoadsAtItsSizeAtEveryScale) {
  for (const int scale : kScales) {
    for (const BitmapInfo& info : AllBitmaps()) {
      const QString path = QString::fromStdString(BitmapResourcePath(BitmapKey(info), scale));
      const QImage image(path);
      ASSERT_FALSE(image.isNull()) << qPrintable(path) << " is not embedded";
      EXPECT_EQ(image.width(), info.width * scale) << qPrintable(path);
      EXPECT_EQ(image.height(), info.height * scale) << qPrintable(path);
    }
  }
  EXPECT_EQ(BitmapResourcePath("ZIRCDPLYBMP", 1), ":/bitmaps/ZIRCDPLYBMP.png");
  EXPECT_EQ(BitmapResourcePath("150", 3), ":/bitmaps/150@3x.png");
}

// Finer art is no blow-up of the coarse: a doubled picture is made of blocks
// of one colour, the drawn one has detail inside a good part of its blocks
// (the black windows have none).
TEST(EmbeddedBitmaps, LargerArtHasDetailOfItsOwn) {
  for (const char* name : {"ZIRMIXERBMP", "ZIRCDPLYBMP", "ZIRWAVEBMP"}) {
    for (const int k : {2, 3}) {
      const QImage drawn = Load(name, k);
      int blocks = 0;
      int detailed = 0;
      for (int by = 0; by + k <= drawn.height(); by += k) {
        for (int bx = 0; bx + k <= drawn.width(); bx += k, ++blocks) {
          bool uniform = true;
          for (int i = 0; i < k * k && uniform; ++i)
            uniform = drawn.pixel(bx + i % k, by + i / k) == drawn.pixel(bx, by);
          detailed += uniform ? 0 : 1;
        }
      }
      EXPECT_GT(detailed, blocks / 3) << name << " at " << k << "x";
    }
  }
}

// A piece the program copies onto a panel is printed on that panel with the
// same pixels, so the rack looks the same before and after it is drawn.
struct PrintedPiece {
  const char* panel;
  int id;
  int x, y;
};

static const PrintedPiece kPrinted[] = {
    {"ZIRMIXERBMP", 189, 87, 89},  {"ZIRMIXERBMP", 191, 135, 89}, {"ZIRMIXERBMP", 193, 171, 89},
    {"ZIRMIXERBMP", 195, 213, 89}, {"ZIRMIXERBMP", 197, 243, 89}, {"ZIRMIXERBMP", 199, 281, 89},
    {"ZIRMIXERBMP", 202, 89, 22},  {"ZIRMIXERBMP", 202, 107, 82}, {"ZIRMIXERBMP", 205, 136, 22},
    {"ZIRMIXERBMP", 205, 256, 50}, {"ZIRMIXERBMP", 205, 285, 82}, {"ZIRMIXERBMP", 210, 339, 24},
    {"ZIRMIXERBMP", 210, 339, 44}, {"ZIRMIXERBMP", 210, 339, 64}, {"ZIRMIXERBMP", 210, 339, 84},
    {"ZIRMIXERBMP", 231, 432, 41}, {"ZIRMIDIBMP", 235, 73, 9},    {"ZIRWAVEBMP", 188, 112, 117},
    {"ZIRWAVEBMP", 188, 408, 117},
};

TEST(EmbeddedBitmaps, LivePiecesArePrintedOnTheirPanelsAtEveryScale) {
  for (const int k : kScales) {
    for (const PrintedPiece& piece : kPrinted) {
      const QImage panel = Load(piece.panel, k);
      const QImage bitmap = Load(piece.id, k);
      ASSERT_FALSE(panel.isNull() || bitmap.isNull());
      EXPECT_EQ(panel.copy(piece.x * k, piece.y * k, bitmap.width(), bitmap.height()), bitmap)
          << "bitmap " << piece.id << " at " << piece.x << "," << piece.y << " of " << piece.panel << " at " << k
          << "x";
    }
  }
}

// Places the program clears to black before it writes text or bars there.
struct BlackPlace {
  const char* panel;
  QRect place;
};

// The last three rectangles are as large as the play state, play mode and repeat pictures drawn
// there, so a change to those sizes belongs here too.
static const BlackPlace kBlackPlaces[] = {
    {"ZIRWAVEBMP", QRect(132, 58, 126, 43)},  // tape1 window
    {"ZIRWAVEBMP", QRect(271, 58, 126, 43)},  // tape2 window
    {"ZIRWAVEBMP", QRect(139, 111, 113, 3)},  // tape1 progress bar
    {"ZIRWAVEBMP", QRect(277, 111, 113, 3)},  // tape2 progress bar
    {"ZIRCDPLYBMP", QRect(97, 77, 200, 14)},  // text line
    {"ZIRCDPLYBMP", QRect(106, 18, 16, 14)},  // play state
    {"ZIRCDPLYBMP", QRect(148, 20, 41, 9)},   // play mode
    {"ZIRCDPLYBMP", QRect(208, 19, 24, 11)},  // repeat mode
};

TEST(EmbeddedBitmaps, ClearedPlacesArePrintedBlackAtEveryScale) {
  for (const int k : kScales) {
    for (const BlackPlace& b : kBlackPlaces) {
      const QRect place(b.place.topLeft() * k, b.place.size() * k);
      EXPECT_TRUE(AllBlack(Load(b.panel, k), place))
          << b.panel << " at " << b.place.x() << "," << b.place.y() << " at " << k << "x";
    }
    const QImage cd = Load("ZIRCDPLYBMP", k);
    for (int cell = 0; cell < 16; ++cell) {
      const QRect r((250 + 14 * (cell % 4)) * k, (16 + 14 * (cell / 4)) * k, 13 * k, 13 * k);
      EXPECT_TRUE(AllBlack(cd, r)) << "track grid cell " << cell << " at " << k << "x";
    }
  }
}

TEST(EmbeddedBitmaps, BlankIndicatorsAreBlack) {
  // These are the blank play state, the normal play mode and the repeat off picture: drawing them
  // leaves their place looking empty.
  for (int id : {139, 140, 141}) {
    const QImage image = Load(id);
    EXPECT_TRUE(AllBlack(image, image.rect())) << id;
  }
}

TEST(EmbeddedBitmaps, BalanceScaleIsBlackWithAGreyCentreTick) {
  const QImage scale = Load(231);
  for (int y = 0; y < scale.height(); ++y) {
    for (int x = 0; x < scale.width(); ++x) {
      const QRgb c = scale.pixel(x, y);
      // The scale is 46 wide, so 22 and 23 are its two middle columns; of its 8 rows the first and
      // last stay black.
      const bool tick = (x == 22 || x == 23) && y >= 1 && y <= 6;
      if (tick) {
        // Grey means that neighbouring channels are less than 12 apart; the floor of 60 on red
        // keeps a nearly black tick from passing.
        EXPECT_TRUE(qRed(c) > 60 && std::abs(qRed(c) - qGreen(c)) < 12 && std::abs(qGreen(c) - qBlue(c)) < 12)
            << x << "," << y;
      } else {
        EXPECT_EQ(c & 0xffffff, 0u) << x << "," << y;
      }
    }
  }
}

TEST(EmbeddedBitmaps, LedFiguresAreCyanOnBlackAndAllDiffer) {
  std::vector<QImage> figures;
  for (int id = 989; id <= 999; ++id) {
    const QImage image = Load(id);
    int cyan = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        // Only pure cyan counts as lit, so segments drawn in a dimmer shade do not add to the
        // count.
        if ((image.pixel(x, y) & 0xffffff) == 0x00ffff) ++cyan;
      }
    }
    EXPECT_GT(cyan, 3) << id;
    EXPECT_EQ(image.pixel(0, 0) & 0xffffff, 0u) << id;
    // Each figure is compared with those before it, which covers every pair once.
    for (const QImage& other : figures) EXPECT_NE(image, other) << id;
    figures.push_back(image);
  }
  // The dash lights the middle segment only: nothing pure cyan in the top third.
  const QImage dash = Load(989);
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 16; ++x) EXPECT_NE(dash.pixel(x, y) & 0xffffff, 0x00ffffu) << x << "," << y;
  }
}

enum class Hue { Red, Green, Cyan, Yellow, Grey, Dark };

Hue HueOf(const Mean& m) {
  const double top = std::max({m.r, m.g, m.b});
  if (top < 64) return Hue::Dark;
  if (std::max({m.r, m.g, m.b}) - std::min({m.r, m.g, m.b}) < 20) return Hue::Grey;
  if (m.r > m.g * 1.6 && m.r > m.b * 1.6) return Hue::Red;
  if (m.g > m.r * 1.6 && m.g > m.b * 1.6) return Hue::Green;
  if (m.g > m.r * 1.6 && m.b > m.r * 1.6) return Hue::Cyan;
  if (m.r > m.b * 1.6 && m.g > m.b * 1.6) return Hue::Yellow;
  return Hue::Grey;
}

struct Colouring {
  int id;
  Hue hue;
};

// Lamps, segments and labels by the colour the panels' logic gives them.
static const Colouring kColourings[] = {
    {187, Hue::Green},  {188, Hue::Dark}, {259, Hue::Red},    {212, Hue::Red},  {210, Hue::Grey},   {201, Hue::Cyan},
    {202, Hue::Dark},   {203, Hue::Grey}, {204, Hue::Cyan},   {205, Hue::Dark}, {206, Hue::Grey},   {189, Hue::Cyan},
    {190, Hue::Yellow}, {191, Hue::Cyan}, {192, Hue::Yellow}, {193, Hue::Cyan}, {194, Hue::Yellow}, {195, Hue::Cyan},
    {196, Hue::Yellow}, {197, Hue::Cyan}, {198, Hue::Yellow}, {199, Hue::Cyan}, {200, Hue::Yellow},
};

TEST(EmbeddedBitmaps, LampsSegmentsAndLabelsHaveTheirColours) {
  for (const Colouring& c : kColourings) {
    EXPECT_EQ(HueOf(InkAverage(Load(c.id))), c.hue) << "bitmap " << c.id;
  }
}

TEST(EmbeddedBitmaps, PressedFacesDifferFromRaisedFaces) {
  for (const described::ButtonFaces& b : described::kButtons) {
    EXPECT_NE(Load(b.up), Load(b.down)) << "command " << b.command;
  }
  EXPECT_NE(Load(171), Load(260)) << "the lit record face must show";
}

TEST(EmbeddedBitmaps, AnimationFramesAllDiffer) {
  // The first number picks its range: 247 to 250 are the reel frames, and 237 to 244 the keyboard,
  // with its still picture included.
  for (int first : {247, 237}) {
    const int last = first == 247 ? 250 : 244;
    for (int a = first; a <= last; ++a) {
      for (int b = a + 1; b <= last; ++b) EXPECT_NE(Load(a), Load(b)) << a << " and " << b;
    }
  }
}

}  // namespace
