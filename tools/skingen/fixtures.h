// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What is cut into or mounted on a faceplate: the wells the keys sit in,
// black display windows, lamp sockets, printed outlines.

#include <QPainter>
#include <QRect>

namespace skingen {

// The hole a key of rectangle `key` sits in: a dark recess one pixel larger
// all round with a cut edge outside it. The key face covers `key` exactly.
void KeyWell(QPainter& p, const QRect& key);

// A black window `glass` (painted black) inside a plastic bezel `bezel`
// pixels wide, with a thin inner bevel between them.
void DisplayWindow(QPainter& p, const QRect& glass, int bezel = 3);

// A socket for a lamp of rectangle `lamp`: a dark ring one pixel wide.
void LampSocket(QPainter& p, const QRect& lamp);

// A thin engraved outline, as printed around a touch area.
void PrintedFrame(QPainter& p, const QRect& r, const QColor& colour, int radius = 2);

}  // namespace skingen
