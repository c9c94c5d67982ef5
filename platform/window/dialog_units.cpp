// SPDX-License-Identifier: GPL-3.0-or-later
// Dialog fonts and dialog units: templates place controls in units of the
// dialog font's average character width (x / 4) and height (y / 8), so a
// dialog keeps its proportions with whatever font it gets.
#include <QFont>
#include <QFontMetrics>
#include <QString>
#include <cstring>

#include "platform/window/internal/dialog_object.h"

namespace {

struct FaceSubstitute {
  const char* face;
  const char* family;
};

// Faces the templates name, and the installed metric-compatible families.
static const FaceSubstitute kFaceSubstitutes[] = {
    {"MS Sans Serif", "Liberation Sans"},  {"MS Shell Dlg", "Liberation Sans"},
    {"MS Shell Dlg 2", "Liberation Sans"}, {"Helv", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},      {"Arial", "Liberation Sans"},
    {"System", "Liberation Sans"},         {"Times New Roman", "Liberation Serif"},
    {"Tms Rmn", "Liberation Serif"},       {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
};

const char* ResolveFace(const char* face) {
  if (face == nullptr || face[0] == '\0') {
    return "Liberation Sans";
  }
  for (const FaceSubstitute& entry : kFaceSubstitutes) {
    if (QString::compare(QString::fromLatin1(entry.face), QString::fromUtf8(face), Qt::CaseInsensitive) == 0) {
      return entry.family;
    }
  }
  return face;
}

// a * b / c rounded half away from zero, as the original platform scales.
int MulDiv(int a, int b, int c) {
  const long long p = static_cast<long long>(a) * b;
  const long long half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

constexpr int kLogicalDpi = 96;

}  // namespace

QFont dialog_internal::DialogFont(const char* fontName, int fontPoints) {
  QFont font(QString::fromUtf8(ResolveFace(fontName)));
  font.setPixelSize(MulDiv(fontPoints > 0 ? fontPoints : 8, kLogicalDpi, 72));
  font.setWeight(QFont::Normal);
  font.setStyleHint(QFont::SansSerif);
  return font;
}

DialogBaseUnits dialog_internal::BaseUnitsOf(const QFont& font) {
  const QFontMetrics metrics(font);
  static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  const int extent = metrics.horizontalAdvance(QString::fromLatin1(kLetters));
  DialogBaseUnits units;
  units.averageWidth = (extent / 26 + 1) / 2;
  units.height = metrics.ascent() + metrics.descent();
  return units;
}

Rect dialog_internal::DialogUnitsToPixels(const DialogBaseUnits& units, int x, int y, int width, int height) {
  const int left = MulDiv(x, units.averageWidth, 4);
  const int top = MulDiv(y, units.height, 8);
  return Rect{left, top, left + MulDiv(width, units.averageWidth, 4), top + MulDiv(height, units.height, 8)};
}

DialogBaseUnits GetDialogBaseUnits(const char* fontName, int fontPoints) {
  window_internal::EnsureApplication();
  return dialog_internal::BaseUnitsOf(dialog_internal::DialogFont(fontName, fontPoints));
}

bool MapDialogRect(WindowHandle dialog, Rect* rect) {
  const dialog_internal::DialogObject* object = dialog_internal::DialogFromHandle(dialog);
  if (object == nullptr || rect == nullptr) {
    return false;
  }
  // Each edge is scaled on its own, as the original platform maps rectangles.
  const Rect topLeft = dialog_internal::DialogUnitsToPixels(object->units, rect->left, rect->top, 0, 0);
  const Rect bottomRight = dialog_internal::DialogUnitsToPixels(object->units, rect->right, rect->bottom, 0, 0);
  *rect = Rect{topLeft.left, topLeft.top, bottomRight.left, bottomRight.top};
  return true;
}
