// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rubber keys of the rack. A key face fills its bitmap exactly; its
// rounded corners show the dark well the panel prints under every key. A
// pressed face is darker, its print one pixel lower and to the right, with
// the shadow of the well's rim across its top and left.

#include <QImage>

#include "tools/skingen/symbols.h"

namespace skingen {

enum class KeyTone { Plain, Record, RecordLit };

struct KeyLook {
  Symbol symbol;
  double symbolSize;  // pixels
  const char* text;   // nullptr for a symbol alone
  int textPixels;
  KeyTone tone;
};

void DrawKeyFace(QImage& image, bool down, const KeyLook& look);

}  // namespace skingen
