// SPDX-License-Identifier: GPL-3.0-or-later
// Fonts and text output.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QPainter>

#include <cstring>
#include <map>
#include <string>
#include <utility>

#include "platform/window/gdi.h"
#include "platform/window/internal/gdi_objects.h"
#include "platform/window/internal/window_object.h"

using gdi_internal::LiveDc;
using gdi_internal::LiveObject;

namespace {

// Faces the program names, and the installed families with the same metrics.
struct FaceAlias {
  const char* face;
  const char* family;
};
const FaceAlias kFaceAliases[] = {
    {"Times New Roman", "Liberation Serif"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Helv", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Courier New", "Liberation Mono"},
    {"System", "Liberation Sans"},
};

// Tries the alias table first, letter case aside, then takes any other non-empty name as it stands
// and leaves the matching to Qt. With a null or empty face the family bits decide: FF_SWISS |
// VARIABLE_PITCH is 0x22, masked to 0x20, which is not FF_ROMAN, so the sans family is chosen.
QString FamilyFor(const char* face, unsigned pitchAndFamily) {
  if (face != nullptr) {
    for (const FaceAlias& alias : kFaceAliases) {
      if (qstricmp(face, alias.face) == 0) {
        return QString::fromLatin1(alias.family);
      }
    }
    if (face[0] != '\0') {
      return QString::fromUtf8(face);
    }
  }
  return QString::fromLatin1((pitchAndFamily & 0xF0u) == FF_ROMAN ? "Liberation Serif" : "Liberation Sans");
}

// The pixel size whose ascent + descent comes closest to the cell height
// without passing it; found once per family and height.
int PixelSizeForCell(const QFont& base, int cellHeight) {
  static std::map<std::pair<QString, int>, int> found;
  // The weight is part of the key because bold and normal faces of one family can measure
  // differently.
  const auto key = std::make_pair(base.family() + QString::number(base.weight()), cellHeight);
  if (auto it = found.find(key); it != found.end()) {
    return it->second;
  }
  int best = 1;
  // Sizes are tried downwards, so the first that fits is the largest. For a cell of 16, if 16 and
  // 15 measure too tall and 14 gives ascent 13 + descent 3, the result is 14. When nothing fits,
  // best stays 1, which is still a valid pixel size.
  for (int px = cellHeight; px >= 1; --px) {
    QFont f(base);
    f.setPixelSize(px);
    QFontMetrics m(f);
    if (m.ascent() + m.descent() <= cellHeight) {
      best = px;
      break;
    }
  }
  found.emplace(key, best);
  return best;
}

QColor ToQColor(ColorRef c) {
  return QColor(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c)));
}

}  // namespace

// Built on the first call rather than at program start, because fonts need the Qt application to
// exist. Later calls return the same object.
GdiObject* gdi_internal::SystemFont() {
  static GdiObject* systemFont = [] {
    window_internal::EnsureApplication();
    GdiObject* font = LiveObject(CreateFont(16, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, FF_SWISS, "System"));
    font->stock = true;
    return font;
  }();
  return systemFont;
}

const GdiObject* gdi_internal::FontOf(DcObject* dc) {
  // A selected font cannot be deleted (DeleteObject), so it is live.
  const GdiObject* font = dc->font;
  // An unset font, or an object of another kind, falls back to the system font, so callers never
  // get a null pointer from a missing selection.
  return font != nullptr && font->kind == GdiObject::Kind::Font ? font : SystemFont();
}

GdiHandle CreateFont(int height, int, int, int, int weight, unsigned italic, unsigned underline, unsigned strikeOut,
                     unsigned, unsigned, unsigned, unsigned quality, unsigned pitchAndFamily, const char* face) {
  window_internal::EnsureApplication();
  QFont font(FamilyFor(face, pitchAndFamily));
  // Only two weights come out: 500 gives Normal, 600 and above give Bold. The style is set before
  // the size because PixelSizeForCell measures a copy of this font.
  font.setWeight(weight >= 600 ? QFont::Bold : QFont::Normal);
  font.setItalic(italic != 0);
  font.setUnderline(underline != 0);
  font.setStrikeOut(strikeOut != 0);
  font.setStyleStrategy(quality == NONANTIALIASED_QUALITY ? QFont::NoAntialias : QFont::PreferAntialias);
  font.setHintingPreference(QFont::PreferFullHinting);
  int cell = height > 0 ? height : height < 0 ? -height : 16;
  // A negative height is the pixel size itself, so -12 gives 12 without a search. A positive one,
  // or the default of 16, is a cell height and has to be searched for.
  if (height < 0) {
    font.setPixelSize(-height);
  } else {
    font.setPixelSize(PixelSizeForCell(font, cell));
  }
  GdiObject* object = gdi_internal::NewObject(GdiObject::Kind::Font);
  object->font = font;
  QFontMetrics metrics(font);
  // Measured from the finished font, so it can be smaller than the height asked for.
  object->cellHeight = metrics.ascent() + metrics.descent();
  return object->handle;
}

ColorRef SetTextColor(DcHandle handle, ColorRef color) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return CLR_INVALID;
  }
  // Returns the previous colour so that the caller can put it back. CLR_INVALID cannot be mistaken
  // for a colour made by Rgb, which leaves the top byte 0.
  return std::exchange(dc->textColor, color);
}

ColorRef GetTextColor(DcHandle handle) {
  DcObject* dc = LiveDc(handle);
  return dc != nullptr ? dc->textColor : CLR_INVALID;
}

ColorRef SetBkColor(DcHandle handle, ColorRef color) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return CLR_INVALID;
  }
  return std::exchange(dc->bkColor, color);
}

ColorRef GetBkColor(DcHandle handle) {
  DcObject* dc = LiveDc(handle);
  return dc != nullptr ? dc->bkColor : CLR_INVALID;
}

int SetBkMode(DcHandle handle, int mode) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return 0;
  }
  // The failure value 0 is neither TRANSPARENT (1) nor OPAQUE (2).
  return std::exchange(dc->bkMode, mode);
}

unsigned SetTextAlign(DcHandle handle, unsigned align) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return 0xFFFFFFFFu;
  }
  return std::exchange(dc->align, align);
}

unsigned GetTextAlign(DcHandle handle) {
  DcObject* dc = LiveDc(handle);
  return dc != nullptr ? dc->align : 0;
}

// Measures and aligns in the context's own coordinates, then adds the target's offset to whatever
// is painted. The last parameter, the character spacing, has no effect.
bool ExtTextOut(DcHandle handle, int x, int y, unsigned options, const Rect* rect, const char* text, unsigned count,
                const int*) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return false;
  }
  gdi_internal::Target to;
  if (!gdi_internal::ResolveTarget(dc, &to)) {
    return false;
  }
  const GdiObject* font = gdi_internal::FontOf(dc);
  const QString s = text != nullptr ? QString::fromUtf8(text, static_cast<int>(count)) : QString();
  const QFontMetrics metrics(font->font);
  const int width = metrics.horizontalAdvance(s);
  const int cell = metrics.ascent() + metrics.descent();

  int left = x;
  // TA_CENTER (6) contains the TA_RIGHT bit (2), so it is tested first and against its full mask.
  // With x = 100 and a width of 41, centring gives left = 80 and right alignment 59.
  if ((dc->align & TA_CENTER) == TA_CENTER) {
    left -= width / 2;
  } else if ((dc->align & TA_RIGHT) != 0) {
    left -= width;
  }
  int top = y;
  // The same holds for TA_BASELINE (24), which contains TA_BOTTOM (8). With y = 50, ascent 13 and
  // descent 3, top becomes 37 for the baseline and 34 for the bottom.
  if ((dc->align & TA_BASELINE) == TA_BASELINE) {
    top -= metrics.ascent();
  } else if ((dc->align & TA_BOTTOM) != 0) {
    top -= cell;
  }

  QRegion clip = to.clip;
  QRect box;
  if (rect != nullptr) {
    // Rect excludes its right and bottom edges while QRect's corners are inclusive, hence the - 1:
    // left 10 and right 20 cover 10 pixels.
    box = QRect(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1)).translated(to.offset);
  }
  // At a scale above 1 the painter's scale makes the font draw at the
  // screen's own size, not as 1x text blown up; the layout stays the 1x one.
  QPainter painter;
  gdi_internal::BeginOn(painter, to);
  QRect touched;
  // Filled before the clip is narrowed and whether or not there is text, so an empty string can be
  // used to clear a rectangle.
  if ((options & ETO_OPAQUE) != 0 && rect != nullptr && !box.isEmpty()) {
    painter.setClipRegion(clip);
    painter.fillRect(box, ToQColor(dc->bkColor));
    touched |= box;
  }
  if ((options & ETO_CLIPPED) != 0 && rect != nullptr) {
    clip &= QRegion(box);
  }
  painter.setClipRegion(clip);
  const QRect cellRect = QRect(left, top, width, cell).translated(to.offset);
  if (dc->bkMode == OPAQUE && !s.isEmpty()) {
    painter.fillRect(cellRect, ToQColor(dc->bkColor));
  }
  painter.setFont(font->font);
  painter.setPen(ToQColor(dc->textColor));
  // drawText wants the baseline, so the ascent is added back to the cell's top.
  painter.drawText(QPoint(left, top + metrics.ascent()) + to.offset, s);
  // Ended before Touched, so that painting on the image is finished when the change is reported.
  painter.end();
  touched |= cellRect;
  gdi_internal::Touched(to, touched);
  return true;
}

bool TextOut(DcHandle dc, int x, int y, const char* text, int count) {
  // A negative count becomes 0, since the cast alone would turn it into a huge length.
  return ExtTextOut(dc, x, y, 0, nullptr, text, static_cast<unsigned>(count < 0 ? 0 : count), nullptr);
}

// Uses the same font and metrics as ExtTextOut, so the size matches what is drawn there. The
// height does not depend on the text, and either output may be null.
bool GetTextExtent(DcHandle handle, const char* text, int count, int* width, int* height) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return false;
  }
  const GdiObject* font = gdi_internal::FontOf(dc);
  const QFontMetrics metrics(font->font);
  const QString s = text != nullptr ? QString::fromUtf8(text, count < 0 ? 0 : count) : QString();
  if (width != nullptr) {
    *width = metrics.horizontalAdvance(s);
  }
  if (height != nullptr) {
    *height = metrics.ascent() + metrics.descent();
  }
  return true;
}
