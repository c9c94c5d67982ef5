// What GDI handles point to, for the window system's drawing files.
//
// Thread: UI thread only.
#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRegion>

#include "platform/window/gdi.h"

struct FramebufferWindow;
struct WindowObject;

struct GdiObject {
  enum class Kind { Bitmap, Font, Brush, Region };
  Kind kind = Kind::Brush;
  bool stock = false;
  QImage image;         // bitmap
  QFont font;           // font
  int cellHeight = 0;   // font: ascent + descent in pixels
  ColorRef color = 0;   // brush
  bool hollow = false;  // brush that paints nothing
  QRegion region;       // region
};

struct DcObject {
  enum class Kind { Window, Memory, Screen };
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
// origin in it, and the region drawing may touch (image coordinates).
struct Target {
  QImage* image = nullptr;
  QPoint offset;
  QRegion clip;
  FramebufferWindow* framebuffer = nullptr;  // to schedule the repaint
};

GdiObject* NewObject(GdiObject::Kind kind);
DcObject* LiveDc(DcHandle dc);
GdiObject* LiveObject(GdiHandle object);
bool ResolveTarget(DcObject* dc, Target* target);
// Tells the screen that a part of the target changed (image coordinates).
void Touched(const Target& target, const QRect& imageRect);
// The font a context draws text with (its selected one or the system font).
const GdiObject* FontOf(DcObject* dc);

}  // namespace gdi_internal
