// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hand-set pixel lettering for the glass of the displays, where text is only
// five or seven pixels high and an outline font would smear.

#include <QColor>
#include <QPainter>
#include <string_view>

namespace skingen {

enum class PixelFace { Tall7, Small5 };

int PixelTextWidth(PixelFace face, std::string_view text);

// Sets the lit pixels of `text` with its top left corner at (x, y); one blank
// column between letters; letters the face lacks are skipped. At a scale
// above 1 the letters are the same strokes drawn smooth: each lit pixel a
// round dot, joined to its lit neighbours, a pixel wide.
void DrawPixelText(QPainter& p, int x, int y, PixelFace face, std::string_view text, const QColor& colour);

}  // namespace skingen
