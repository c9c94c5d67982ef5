// SPDX-License-Identifier: GPL-3.0-or-later
// Device contexts, bitmaps, brushes, regions and bitmap copies.
//
// Index: registries · contexts · objects · resource bitmaps · copies · brushes
// and regions · pixels.
#include <QPainter>

#include <cstring>

#include <string>
#include <unordered_map>

#include "platform/window/gdi.h"
#include "platform/window/internal/framebuffer_window.h"
#include "platform/window/internal/gdi_objects.h"
#include "platform/window/internal/handle_table.h"
#include "platform/window/internal/paint_state.h"
#include "platform/window/internal/window_object.h"
#include "platform/window/resource_lookup.h"

using gdi_internal::LiveDc;
using gdi_internal::LiveObject;
using gdi_internal::Target;

// ---- registries ---------------------------------------------------------------

namespace {

// Gives the program drawing contexts, bitmaps, brushes and regions as handles, and draws with Qt
// into QImages. A context or object is registered in one of two handle tables, and each call looks
// its handles up again before using them. ResolveTarget then turns a context into an image, an
// offset, a clip and a scale; BeginOn opens a painter in unscaled units, and Touched reports what
// changed. Selected bitmaps, fonts and brushes are held by pointer, so DeleteObject refuses to
// delete them while a context still has them.
HandleTable<DcObject, DcHandle>& Dcs() {
  static HandleTable<DcObject, DcHandle> dcs;
  return dcs;
}

HandleTable<GdiObject, GdiHandle>& Objects() {
  static HandleTable<GdiObject, GdiHandle> objects;
  return objects;
}

// The table holds a plain pointer and the context lives on the heap, so each one must end in
// DeleteContext, by way of ReleaseDC or DeleteDC.
DcObject* NewDc(DcObject::Kind kind) {
  auto* dc = new DcObject();
  dc->kind = kind;
  dc->handle = Dcs().Add(dc);
  return dc;
}

// Takes the handle out of the table before freeing the memory, so a lookup cannot return a
// dangling pointer. Objects selected into the context are not freed, since the context does not
// own them.
void DeleteContext(DcObject* dc) {
  Dcs().Remove(dc->handle);
  delete dc;
}

}  // namespace

// The new object stays registered until DeleteObject removes it; the caller fills in whatever
// belongs to its kind.
GdiObject* gdi_internal::NewObject(GdiObject::Kind kind) {
  auto* object = new GdiObject();
  object->kind = kind;
  object->handle = Objects().Add(object);
  return object;
}

namespace {
using gdi_internal::NewObject;

// One black pixel shared by all new memory contexts, so that SelectObject has a previous bitmap to
// hand back. The stock mark makes DeleteObject refuse it.
GdiObject* StockBitmap() {
  static GdiObject* bitmap = [] {
    GdiObject* b = NewObject(GdiObject::Kind::Bitmap);
    b->stock = true;
    b->image = QImage(1, 1, QImage::Format_RGB32);
    b->image.fill(Qt::black);
    return b;
  }();
  return bitmap;
}

// Each brush is made on first use and kept, so repeated calls give the same handle. A value other
// than BLACK_BRUSH or NULL_BRUSH gets the white one.
GdiObject* StockBrush(int which) {
  static GdiObject* white = nullptr;
  static GdiObject* black = nullptr;
  static GdiObject* hollow = nullptr;
  GdiObject** slot = which == BLACK_BRUSH ? &black : which == NULL_BRUSH ? &hollow : &white;
  if (*slot == nullptr) {
    *slot = NewObject(GdiObject::Kind::Brush);
    (*slot)->stock = true;
    (*slot)->color = which == BLACK_BRUSH ? Rgb(0, 0, 0) : Rgb(255, 255, 255);
    (*slot)->hollow = which == NULL_BRUSH;
  }
  return *slot;
}

QColor ToQColor(ColorRef c) {
  return QColor(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c)));
}

}  // namespace

DcObject* gdi_internal::LiveDc(DcHandle dc) { return Dcs().Find(dc); }
GdiObject* gdi_internal::LiveObject(GdiHandle object) { return Objects().Find(object); }

// Fills in where a context draws, or returns false when it has nowhere to draw, as with a screen
// context. Offset and clip are in unscaled units; only the image itself is in scaled pixels. The
// result points into the bitmap or the framebuffer window, so resolve it afresh for each drawing
// call rather than keeping it.
bool gdi_internal::ResolveTarget(DcObject* dc, Target* target) {
  if (dc->kind == DcObject::Kind::Memory) {
    // A selected bitmap cannot be deleted (DeleteObject), so it is live.
    GdiObject* bitmap = dc->bitmap;
    if (bitmap == nullptr) {
      return false;
    }
    target->image = &bitmap->image;
    target->offset = QPoint(0, 0);
    target->clip = QRegion(bitmap->image.rect());
    target->scale = 1;
    target->framebuffer = nullptr;
    target->bitmap = bitmap;
  } else if (dc->kind == DcObject::Kind::Window) {
    // The context stores the window's handle, not its pointer, so a window that is gone by now is
    // noticed here.
    WindowObject* window = window_internal::FromHandle(dc->window);
    if (window == nullptr) {
      return false;
    }
    FramebufferWindow* fb = window_internal::FramebufferOf(window);
    if (fb == nullptr) {
      return false;
    }
    target->image = &fb->framebuffer;
    target->offset = window_internal::OffsetInFramebuffer(window);
    target->scale = fb->scale;
    QRegion base(QRect(0, 0, fb->ClientWidth(), fb->ClientHeight()));
    if (window != fb) {
      const Rect& r = window->rect;
      // A child window draws into its parent's framebuffer, so it is confined to its own area
      // there. Its position comes from the offset; the rect gives only the size.
      base &= QRegion(QRect(target->offset, QSize(r.right - r.left, r.bottom - r.top)));
    }
    target->clip = base;
    target->framebuffer = fb;
  } else {
    return false;
  }
  if (dc->hasClip) {
    // The program's clip is in the context's own coordinates and must be moved into the
    // framebuffer's. For a child at (10, 20), a 5 by 5 clip at (0, 0) becomes one at (10, 20).
    target->clip &= dc->clip.translated(target->offset);
  }
  return true;
}

// Scaling comes first, so clips and rectangles that callers set afterwards are in unscaled units.
void gdi_internal::BeginOn(QPainter& painter, const Target& target) {
  painter.begin(target.image);
  painter.scale(target.scale, target.scale);
}

// Takes the rectangle in unscaled units with the target's offset already added. Marking the bitmap
// as drawn into stops BitmapAtScale from using the resource art in place of the changed pixels.
void gdi_internal::Touched(const Target& target, const QRect& imageRect) {
  if (target.bitmap != nullptr) {
    target.bitmap->drawnInto = true;
  }
  if (target.framebuffer != nullptr) {
    target.framebuffer->ScheduleRepaint(imageRect);
  }
}

// ---- contexts ----------------------------------------------------------------------

DcHandle GetDC(WindowHandle handle) {
  if (handle == nullptr) {
    return NewDc(DcObject::Kind::Screen)->handle;
  }
  if (window_internal::FromHandle(handle) == nullptr) {
    return nullptr;
  }
  DcObject* dc = NewDc(DcObject::Kind::Window);
  dc->window = handle;
  return dc->handle;
}

int ReleaseDC(WindowHandle, DcHandle handle) {
  DcObject* dc = LiveDc(handle);
  // Memory contexts are left alone here and must go through DeleteDC.
  if (dc == nullptr || dc->kind == DcObject::Kind::Memory) {
    return 0;
  }
  DeleteContext(dc);
  return 1;
}

DcHandle CreateCompatibleDC(DcHandle) {
  DcObject* dc = NewDc(DcObject::Kind::Memory);
  dc->bitmap = StockBitmap();
  return dc->handle;
}

bool DeleteDC(DcHandle handle) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return false;
  }
  DeleteContext(dc);
  return true;
}

DcHandle BeginPaint(WindowHandle handle, PaintInfo* paint) {
  WindowObject* window = window_internal::FromHandle(handle);
  if (window == nullptr) {
    return nullptr;
  }
  // The window's paint request is dropped at the start of painting, not in EndPaint.
  window_internal::ForgetPaintRequest(window);
  DcHandle dc = GetDC(handle);
  if (paint != nullptr) {
    paint->dc = dc;
    paint->erase = false;
    // The paint rectangle is the whole client area, not just the part that changed.
    GetClientRect(handle, &paint->paint);
  }
  return dc;
}

bool EndPaint(WindowHandle handle, const PaintInfo* paint) {
  if (paint == nullptr) {
    return false;
  }
  // The context to release is the one BeginPaint stored in the structure, so the same structure
  // must come back unchanged.
  return ReleaseDC(handle, paint->dc) != 0;
}

// ---- objects -----------------------------------------------------------------------------

GdiHandle SelectObject(DcHandle handle, GdiHandle objectHandle) {
  DcObject* dc = LiveDc(handle);
  GdiObject* object = LiveObject(objectHandle);
  if (dc == nullptr || object == nullptr) {
    return nullptr;
  }
  GdiObject* previous = nullptr;
  switch (object->kind) {
    case GdiObject::Kind::Bitmap:
      // Only a memory context takes a bitmap; a window context draws into its framebuffer.
      if (dc->kind != DcObject::Kind::Memory) {
        return nullptr;
      }
      previous = dc->bitmap;
      dc->bitmap = object;
      break;
    case GdiObject::Kind::Font:
      // As with brushes: a context with no font of its own gives the system
      // font back, so the usual restore leaves no font selected there.
      previous = dc->font != nullptr ? dc->font : gdi_internal::SystemFont();
      dc->font = object;
      break;
    case GdiObject::Kind::Brush:
      // A context without a brush reports the white one, which is also what PaintRgn falls back
      // to, so selecting it back later does not change what is painted.
      previous = dc->brush != nullptr ? dc->brush : StockBrush(WHITE_BRUSH);
      dc->brush = object;
      break;
    case GdiObject::Kind::Region:
      // The region is copied into the clip instead of staying selected, so there is no previous
      // handle to return. The result is a region code cast to a handle and must not be selected
      // back or deleted.
      SelectClipRgn(handle, objectHandle);
      return reinterpret_cast<GdiHandle>(static_cast<std::uintptr_t>(SIMPLEREGION));
  }
  return previous != nullptr ? previous->handle : nullptr;
}

bool DeleteObject(GdiHandle handle) {
  GdiObject* object = LiveObject(handle);
  if (object == nullptr || object->stock) {
    return false;
  }
  // An object still selected into a context is not deleted, as the platform
  // the program was made for refuses that too.
  if (Dcs().Any(
          [object](const DcObject& dc) { return dc.bitmap == object || dc.font == object || dc.brush == object; })) {
    return false;
  }
  Objects().Remove(object->handle);
  delete object;
  return true;
}

GdiHandle GetStockObject(int which) { return StockBrush(which)->handle; }

// ---- resource bitmaps ------------------------------------------------------------------------

namespace {

// A picture of the resources at a scale, decoded once and shared; null when
// there is none.
QImage Decoded(const std::string& key, int scale) {
  static std::unordered_map<std::string, QImage> decoded;
  // The cache is keyed by path, so keys or scales that lead to the same file share one decoded
  // picture.
  const std::string path = LookUpBitmapPath(key, scale);
  auto it = decoded.find(path);
  if (it == decoded.end()) {
    const QImage image(QString::fromStdString(path));
    // A picture that fails to load is stored as a null image, so it is not read again on the next
    // request.
    it = decoded.emplace(path, image.isNull() ? QImage() : image.convertToFormat(QImage::Format_RGB32)).first;
  }
  return it->second;
}

GdiHandle LoadBitmapKey(const std::string& key) {
  // The picture at scale 1 decides whether the bitmap exists and sets its size, which keeps
  // GetBitmapSize in unscaled units.
  const QImage image = Decoded(key, 1);
  if (image.isNull()) {
    return nullptr;
  }
  // A loaded bitmap shares the pixels until someone draws into it.
  GdiObject* bitmap = NewObject(GdiObject::Kind::Bitmap);
  bitmap->image = image;
  // The key lets BitmapAtScale find larger art for the same picture later.
  bitmap->key = key;
  return bitmap->handle;
}

}  // namespace

// Prefers the resource's own larger art and otherwise repeats pixels without smoothing. The bitmap
// itself is left unchanged.
QImage gdi_internal::BitmapAtScale(GdiObject* bitmap, int scale) {
  if (scale == 1) {
    return bitmap->image;
  }
  if (!bitmap->key.empty() && !bitmap->drawnInto) {
    const QImage art = Decoded(bitmap->key, scale);
    // Art is used only when it is exactly scale times as large: a 20 by 10 bitmap at scale 2 needs
    // 40 by 20. Missing art is a null image of size 0 by 0 and fails this test too.
    if (art.size() == bitmap->image.size() * scale) {
      return art;
    }
  }
  return bitmap->image.scaled(bitmap->image.size() * scale, Qt::IgnoreAspectRatio, Qt::FastTransformation);
}

// Numbers and names share one set of keys, so the number 12 and the name "12" mean the same
// picture.
GdiHandle LoadBitmap(unsigned resourceId) { return LoadBitmapKey(std::to_string(resourceId)); }

GdiHandle LoadBitmap(const char* resourceName) {
  if (resourceName == nullptr || resourceName[0] == '\0') {
    return nullptr;
  }
  return LoadBitmapKey(resourceName);
}

bool GetBitmapSize(GdiHandle handle, int* width, int* height) {
  GdiObject* object = LiveObject(handle);
  if (object == nullptr || object->kind != GdiObject::Kind::Bitmap) {
    return false;
  }
  if (width != nullptr) {
    *width = object->image.width();
  }
  if (height != nullptr) {
    *height = object->image.height();
  }
  return true;
}

// ---- copies ------------------------------------------------------------------------------------

namespace {

// Whether target already holds, over area, the pixels of source that lie at
// each point plus offset.
bool CopyChangesNothing(const QImage& source, QPoint offset, const QImage& target, const QRegion& area) {
  // The comparison below assumes four bytes per pixel in the same layout. False here means only
  // that the copy has to be made.
  if (source.format() != target.format() || source.depth() != 32) {
    return false;
  }
  for (const QRect& r : area) {
    const QRect from = r.translated(offset);
    // Both rectangles must lie on their images, or the row comparison would read outside the pixel
    // data.
    if (!source.rect().contains(from) || !target.rect().contains(r)) {
      return false;
    }
    const std::size_t bytes = static_cast<std::size_t>(r.width()) * 4;
    for (int y = 0; y < r.height(); ++y) {
      if (std::memcmp(source.constScanLine(from.top() + y) + from.left() * 4,
                      target.constScanLine(r.top() + y) + r.left() * 4, bytes) != 0) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace

// Copies in unscaled units, cutting the source to its image and the target to its clip. Returns
// false for a bad context or an empty size, but true when there was simply nothing to copy.
bool BitBlt(DcHandle dstHandle, int x, int y, int width, int height, DcHandle srcHandle, int x0, int y0, unsigned rop) {
  DcObject* dst = LiveDc(dstHandle);
  if (dst == nullptr || width <= 0 || height <= 0) {
    return false;
  }
  Target to;
  if (!gdi_internal::ResolveTarget(dst, &to)) {
    return false;
  }
  const QRect dstRect(to.offset + QPoint(x, y), QSize(width, height));
  // These two fills need no source, so the source handle is not looked at.
  if (rop == BLACKNESS || rop == WHITENESS) {
    QPainter painter;
    gdi_internal::BeginOn(painter, to);
    painter.setClipRegion(to.clip);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.fillRect(dstRect, rop == BLACKNESS ? Qt::black : Qt::white);
    painter.end();
    gdi_internal::Touched(to, dstRect);
    return true;
  }
  DcObject* src = LiveDc(srcHandle);
  Target from;
  if (src == nullptr || !gdi_internal::ResolveTarget(src, &from)) {
    return false;
  }
  // A bitmap comes at the target's scale; a window's picture is its own.
  const int scale = src->kind == DcObject::Kind::Memory ? to.scale : from.scale;
  // Holding a second reference to the pixels makes Qt detach the target when painting starts. When
  // a window is copied onto itself, the source therefore still shows the picture from before the
  // copy, even where the areas overlap.
  const QImage source = src->kind == DcObject::Kind::Memory ? gdi_internal::BitmapAtScale(src->bitmap, scale)
                                                            : *from.image;  // shares; safe when one image
  // Only the part of the source that lies on its image is copied.
  const QRect srcRect(from.offset + QPoint(x0, y0), QSize(width, height));
  // Dividing by the scale brings the image size back to unscaled units, to match the source
  // rectangle.
  const QRect onImage = srcRect & QRect(QPoint(0, 0), source.size() / scale);
  if (onImage.isEmpty()) {
    return true;
  }
  // What is cut off at the left or top moves the destination by as much. With x0 = -3, width 10
  // and a source 20 wide, columns 0 to 6 remain, so 7 columns are drawn starting 3 to the right of
  // x.
  const QPoint shift = onImage.topLeft() - srcRect.topLeft();
  const QRect into(dstRect.topLeft() + shift, onImage.size());
  // The tick copies the same digits again and again: a copy that would change
  // nothing costs a comparison, not a painter.
  if (scale == to.scale) {
    QRegion pixels;
    for (const QRect& r : to.clip& into) {
      // The comparison works in image pixels: at scale 2, a 5 by 5 area at (3, 4) becomes 10 by 10
      // at (6, 8).
      pixels += QRect(r.topLeft() * scale, r.size() * scale);
    }
    // The offset leads from a target pixel to its source pixel. With the source at (0, 0), the
    // destination at (10, 5) and scale 2 it is (-20, -10), so target pixel (20, 10) is compared
    // with source pixel (0, 0).
    if (CopyChangesNothing(source, (onImage.topLeft() - into.topLeft()) * scale, *to.image, pixels)) {
      // Leaving before Touched also means no repaint is scheduled and the bitmap is not marked as
      // drawn into.
      return true;
    }
  }
  QPainter painter;
  gdi_internal::BeginOn(painter, to);
  painter.setClipRegion(to.clip);
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // The destination is in unscaled units, which the painter enlarges, while the source rectangle
  // is in image pixels and has to be multiplied here.
  painter.drawImage(into, source, QRect(onImage.topLeft() * scale, onImage.size() * scale));
  painter.end();
  gdi_internal::Touched(to, dstRect);
  return true;
}

// ---- brushes and regions ---------------------------------------------------------------------------

GdiHandle CreateSolidBrush(ColorRef color) {
  GdiObject* brush = NewObject(GdiObject::Kind::Brush);
  brush->color = color;
  return brush->handle;
}

namespace {

bool FillInContext(DcObject* dc, const QRegion& area, const GdiObject* brush) {
  if (brush == nullptr || brush->kind != GdiObject::Kind::Brush) {
    return false;
  }
  // A hollow brush counts as success without drawing, and this is decided before the target is
  // resolved.
  if (brush->hollow) {
    return true;
  }
  Target to;
  if (!gdi_internal::ResolveTarget(dc, &to)) {
    return false;
  }
  const QRegion onImage = area.translated(to.offset) & to.clip;
  QPainter painter;
  gdi_internal::BeginOn(painter, to);
  // The clip gives the fill its shape: the call below fills the bounding rectangle, but only
  // pixels inside the region change.
  painter.setClipRegion(onImage);
  painter.fillRect(onImage.boundingRect(), ToQColor(brush->color));
  painter.end();
  gdi_internal::Touched(to, onImage.boundingRect());
  return true;
}

}  // namespace

int FillRect(DcHandle handle, const Rect* rect, GdiHandle brush) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr || rect == nullptr) {
    return 0;
  }
  // QRect's two corner points are both inside it, while right and bottom of a Rect are outside,
  // hence the minus one. Left 2 and right 5 cover columns 2, 3 and 4.
  const QRect r(QPoint(rect->left, rect->top), QPoint(rect->right - 1, rect->bottom - 1));
  if (r.isEmpty()) {
    // An empty rectangle succeeds before the brush is looked up.
    return 1;
  }
  return FillInContext(dc, QRegion(r), LiveObject(brush)) ? 1 : 0;
}

// Empty or reversed edges still give a valid handle, to an empty region; selecting that as a clip
// blocks all drawing.
GdiHandle CreateRectRgn(int left, int top, int right, int bottom) {
  GdiObject* region = NewObject(GdiObject::Kind::Region);
  if (right > left && bottom > top) {
    region->region = QRegion(QRect(left, top, right - left, bottom - top));
  }
  return region->handle;
}

int SelectClipRgn(DcHandle handle, GdiHandle regionHandle) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return ERROR_REGION;
  }
  if (regionHandle == nullptr) {
    // The flag, not the region, tells whether there is a clip: no clip leaves drawing
    // unrestricted, while an empty one lets nothing through.
    dc->hasClip = false;
    dc->clip = QRegion();
    return SIMPLEREGION;
  }
  GdiObject* region = LiveObject(regionHandle);
  if (region == nullptr || region->kind != GdiObject::Kind::Region) {
    return ERROR_REGION;
  }
  dc->hasClip = true;
  // The context keeps its own copy, so the region object may be deleted afterwards, and
  // DeleteObject need not check for regions in use.
  dc->clip = region->region;
  return region->region.isEmpty() ? NULLREGION : SIMPLEREGION;
}

bool FillRgn(DcHandle handle, GdiHandle regionHandle, GdiHandle brush) {
  DcObject* dc = LiveDc(handle);
  GdiObject* region = LiveObject(regionHandle);
  if (dc == nullptr || region == nullptr || region->kind != GdiObject::Kind::Region) {
    return false;
  }
  return FillInContext(dc, region->region, LiveObject(brush));
}

bool PaintRgn(DcHandle handle, GdiHandle regionHandle) {
  DcObject* dc = LiveDc(handle);
  if (dc == nullptr) {
    return false;
  }
  // A context with no brush selected paints in white.
  return FillRgn(handle, regionHandle, (dc->brush != nullptr ? dc->brush : StockBrush(WHITE_BRUSH))->handle);
}

// ---- pixels ------------------------------------------------------------------------------------------

ColorRef GetPixel(DcHandle handle, int x, int y) {
  DcObject* dc = LiveDc(handle);
  Target target;
  if (dc == nullptr || !gdi_internal::ResolveTarget(dc, &target)) {
    return CLR_INVALID;
  }
  // The offset is added before scaling: with offset (10, 0), point (3, 4) and scale 2, the pixel
  // read is (26, 8).
  const QPoint p = (target.offset + QPoint(x, y)) * target.scale;
  if (!target.image->rect().contains(p)) {
    return CLR_INVALID;
  }
  // A client pixel at a larger scale: the top left one of its image pixels.
  const QRgb rgb = target.image->pixel(p);
  return Rgb(static_cast<unsigned>(qRed(rgb)), static_cast<unsigned>(qGreen(rgb)), static_cast<unsigned>(qBlue(rgb)));
}
