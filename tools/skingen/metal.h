// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The faceplate material: dark brushed aluminium with horizontal grain, the
// bevels where plates meet, and the screws that hold a unit in the rack.

#include <QImage>
#include <QPainter>
#include <QRect>
#include <cstdint>

namespace skingen {

// Grain runs along x; colour blends from `top` to `bottom` down the rectangle.
void FillBrushedMetal(QImage& image, const QRect& area, const QColor& top, const QColor& bottom, std::uint32_t seed);

// One-pixel edges drawn just inside `r`: lit top and left, shaded bottom and
// right for a raised plate; the reverse for a cut into the plate.
void RaisedEdge(QPainter& p, const QRect& r, int alphaLight = 70, int alphaDark = 150);
void SunkenEdge(QPainter& p, const QRect& r, int alphaLight = 60, int alphaDark = 150);

// A small cross-head screw with a cast shadow.
void Screw(QPainter& p, const QPointF& centre, double slotDegrees);

// A whole rack unit of the given size: metal, rack ears with their grooves,
// the outer bevel and a screw in each ear corner.
void PanelChassis(QImage& image, std::uint32_t seed);

}  // namespace skingen
