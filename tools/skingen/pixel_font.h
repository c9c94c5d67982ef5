#pragma once
// Hand-set pixel lettering for the glass of the displays, where text is only
// five or seven pixels high and an outline font would smear.

#include <QColor>
#include <QImage>
#include <string_view>

namespace skingen {

enum class PixelFace { Tall7, Small5 };

int PixelTextWidth(PixelFace face, std::string_view text);

// Sets the lit pixels of `text` with its top left corner at (x, y); one blank
// column between letters; letters the face lacks are skipped.
void DrawPixelText(QImage& image, int x, int y, PixelFace face, std::string_view text, const QColor& colour);

}  // namespace skingen
