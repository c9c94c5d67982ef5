// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing: device contexts, resource bitmaps, fonts, text, brushes, regions.
//
// A window's device context draws into its top-level window's framebuffer (a
// child's context is offset to the child and clipped to it; the parent's is
// not clipped by its children). A memory context holds the bitmap selected into
// it. Drawing outside WM_PAINT lands in the framebuffer at once and the screen
// follows at the next repaint of the widget.
//
// Thread: UI thread only.
// Ownership: objects from Load*/Create* belong to the caller until DeleteObject
// (DeleteDC for memory contexts, ReleaseDC / EndPaint for window contexts);
// stock objects are never deleted. SelectObject returns the object that was
// selected before, which the caller selects back before deleting its own.
#pragma once

#include <cstdint>

#include "platform/window/window.h"

using ColorRef = std::uint32_t;  // 0x00BBGGRR
constexpr ColorRef Rgb(unsigned r, unsigned g, unsigned b) {
  return static_cast<ColorRef>((r & 0xFFu) | ((g & 0xFFu) << 8) | ((b & 0xFFu) << 16));
}
constexpr unsigned RedOf(ColorRef c) { return c & 0xFFu; }
constexpr unsigned GreenOf(ColorRef c) { return (c >> 8) & 0xFFu; }
constexpr unsigned BlueOf(ColorRef c) { return (c >> 16) & 0xFFu; }
constexpr ColorRef CLR_INVALID = 0xFFFFFFFFu;

// A bitmap, font, brush or region; named by slot and generation as a device
// context is, so a handle kept past DeleteObject names nothing.
struct GdiHandleTag;
using GdiHandle = GdiHandleTag*;

// ---- contexts ---------------------------------------------------------------

DcHandle GetDC(WindowHandle window);  // nullptr: the screen (for CreateCompatibleDC)
int ReleaseDC(WindowHandle window, DcHandle dc);
DcHandle CreateCompatibleDC(DcHandle dc);
bool DeleteDC(DcHandle dc);

struct PaintInfo {
  DcHandle dc = nullptr;
  bool erase = false;
  Rect paint;
};
DcHandle BeginPaint(WindowHandle window, PaintInfo* paint);
bool EndPaint(WindowHandle window, const PaintInfo* paint);

// ---- objects ------------------------------------------------------------------

// A bitmap of the resources by number or by name; nullptr when there is none.
GdiHandle LoadBitmap(unsigned resourceId);
GdiHandle LoadBitmap(const char* resourceName);
bool GetBitmapSize(GdiHandle bitmap, int* width, int* height);

GdiHandle SelectObject(DcHandle dc, GdiHandle object);
bool DeleteObject(GdiHandle object);

enum : int { WHITE_BRUSH = 0, BLACK_BRUSH = 4, NULL_BRUSH = 5 };
GdiHandle GetStockObject(int which);

// ---- bitmap copies ---------------------------------------------------------------

enum : unsigned {
  SRCCOPY = 0x00CC0020u,
  BLACKNESS = 0x00000042u,
  WHITENESS = 0x00FF0062u,
};
// Copies width x height from src (x0, y0) to dst (x, y); BLACKNESS and
// WHITENESS need no source. Parts of the source outside its bitmap are not
// copied.
bool BitBlt(DcHandle dst, int x, int y, int width, int height, DcHandle src, int x0, int y0, unsigned rop);

// ---- fonts and text ----------------------------------------------------------------

enum : unsigned {
  FW_NORMAL = 400,
  FW_BOLD = 700,
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
  OUT_DEFAULT_PRECIS = 0,
  CLIP_DEFAULT_PRECIS = 0,
  DEFAULT_QUALITY = 0,
  NONANTIALIASED_QUALITY = 3,
  VARIABLE_PITCH = 2,
  FF_ROMAN = 0x10,
  FF_SWISS = 0x20,
};
// height > 0: the cell height in pixels (ascent + descent); height < 0: the
// character height; 0: a default. The face resolves through fontconfig to an
// installed, metric-compatible family.
GdiHandle CreateFont(int height, int width, int escapement, int orientation, int weight, unsigned italic,
                     unsigned underline, unsigned strikeOut, unsigned charSet, unsigned outPrecision,
                     unsigned clipPrecision, unsigned quality, unsigned pitchAndFamily, const char* face);

ColorRef SetTextColor(DcHandle dc, ColorRef color);
ColorRef GetTextColor(DcHandle dc);
ColorRef SetBkColor(DcHandle dc, ColorRef color);
ColorRef GetBkColor(DcHandle dc);
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
int SetBkMode(DcHandle dc, int mode);

enum : unsigned {
  TA_LEFT = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_TOP = 0,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
unsigned SetTextAlign(DcHandle dc, unsigned align);
unsigned GetTextAlign(DcHandle dc);

enum : unsigned { ETO_OPAQUE = 0x0002, ETO_CLIPPED = 0x0004 };
// Text is UTF-8, count bytes long. The reference point (x, y) is placed by the
// alignment; ETO_OPAQUE fills rect with the background colour first,
// ETO_CLIPPED cuts the text at rect.
bool ExtTextOut(DcHandle dc, int x, int y, unsigned options, const Rect* rect, const char* text, unsigned count,
                const int* dx);
bool TextOut(DcHandle dc, int x, int y, const char* text, int count);

// Width and height in pixels of the text in the context's font.
bool GetTextExtent(DcHandle dc, const char* text, int count, int* width, int* height);

// ---- brushes and regions ------------------------------------------------------------

GdiHandle CreateSolidBrush(ColorRef color);
int FillRect(DcHandle dc, const Rect* rect, GdiHandle brush);

GdiHandle CreateRectRgn(int left, int top, int right, int bottom);
enum : int { ERROR_REGION = 0, NULLREGION = 1, SIMPLEREGION = 2 };
// Selects a copy of the region as the clip (in the context's coordinates);
// nullptr removes the clip.
int SelectClipRgn(DcHandle dc, GdiHandle region);
// Fills the region with the brush, or with the selected brush (PaintRgn).
bool FillRgn(DcHandle dc, GdiHandle region, GdiHandle brush);
bool PaintRgn(DcHandle dc, GdiHandle region);

// ---- reading pixels ---------------------------------------------------------------------

// The colour at client (x, y) of the context's target; CLR_INVALID outside it.
ColorRef GetPixel(DcHandle dc, int x, int y);
