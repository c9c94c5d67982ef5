// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Printed lettering on the faceplates and keys: Liberation Sans capitals,
// placed by the top of the capitals so that rows of captions line up.

#include <QFont>
#include <QPainter>
#include <QString>

namespace skingen {

// Registers the Liberation families from the font files themselves, so the
// lettering does not depend on what the font configuration would pick.
// Returns false when a file is missing.
bool LoadPrintFonts();

enum class Type { Caption, CaptionBold, Brand, BrandSerif };

QFont PrintFont(Type type, int pixelSize);

enum class Anchor { Left, Centre, Right };

// Draws `text` with its capitals' top at `capTop`; x is the left edge, the
// centre or the right edge as `anchor` says. Returns the printed width.
int Print(QPainter& p, int x, int capTop, Anchor anchor, const QString& text, const QColor& colour, const QFont& font);

int PrintWidth(const QString& text, const QFont& font);

}  // namespace skingen
