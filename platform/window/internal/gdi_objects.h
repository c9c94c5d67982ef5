// SPDX-License-Identifier: GPL-3.0-or-later
// What GDI handles point to, for the window system's drawing files.
//
// Thread: UI thread only.
#pragma once

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRegion>

#include <string>

#include "platform/window/gdi.h"

struct FramebufferWindow;
struct WindowObject;

struct GdiObject {
  enum class Kind { Bitmap, Font, Brush, Region };
  GdiHandle handle = nullptr;  // its name in the table of live objects
  Kind kind = Kind::Brush;
  bool stock = false;
  QImage image;            // bitmap, at the resources' own size
  std::string key;         // bitmap of the resources: its name or number, for its larger art
  bool drawnInto = false;  // bitmap: changed since it was loaded, so its larger art no longer is it
  QFont font;              // font
  int cellHeight = 0;      // font: ascent + descent in pixels
  ColorRef color = 0;      // brush
  bool hollow = false;     // brush that paints nothing
  QRegion region;          // region
};

struct DcObject {
  enum class Kind { Window, Memory, Screen };
  DcHandle handle = nullptr;  // its name in the table of live contexts
  Kind kind = Kind::Memory;
  WindowHandle window = nullptr;  // window contexts; a context kept past its window draws nothing
  GdiObject* bitmap = nullptr;    // memory contexts: the selected bitmap
  GdiObject* font = nullptr;
  GdiObject* brush = nullptr;
  ColorRef textColor = Rgb(0, 0, 0);
  ColorRef bkColor = Rgb(255, 255, 255);
  int bkMode = OPAQUE;
  unsigned align = TA_LEFT | TA_TOP;
  bool hasClip = false;
  QRegion clip;  // in the context's own coordinates
};

namespace gdi_internal {

// Where a context's drawing lands: the image, the offset of the context's
// origin in it, and the region drawing may touch, in the program's pixels;
// the image holds `scale` by `scale` of its own pixels for each of them.
struct Target {
  QImage* image = nullptr;
  QPoint offset;
  QRegion clip;
  int scale = 1;
  FramebufferWindow* framebuffer = nullptr;  // to schedule the repaint
  GdiObject* bitmap = nullptr;               // a memory context's, which drawing changes
};

// A new object, entered in the table of live objects under a new handle.
GdiObject* NewObject(GdiObject::Kind kind);
// The live context or object a handle names; nullptr for a stale or foreign one.
DcObject* LiveDc(DcHandle dc);
GdiObject* LiveObject(GdiHandle object);
bool ResolveTarget(DcObject* dc, Target* target);
// Tells the screen that a part of the target changed (the program's pixels).
void Touched(const Target& target, const QRect& imageRect);
// The font a context draws text with (its selected one or the system font).
const GdiObject* FontOf(DcObject* dc);
// The system font: a stock object, what a context has before a font is
// selected into it, so selecting it back puts the context as it was.
GdiObject* SystemFont();
// A painter on the target that draws in the program's pixels.
void BeginOn(QPainter& painter, const Target& target);
// A bitmap's picture for a target of the scale: the resources' larger art
// where there is one, else its own pixels made blocks.
QImage BitmapAtScale(GdiObject* bitmap, int scale);

}  // namespace gdi_internal
