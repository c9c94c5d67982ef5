// SPDX-License-Identifier: GPL-3.0-or-later
#include "wave/deck_drawing.h"

#include "rack/rack_state.h"

DcHandle WavePanelDc() {
  if (Rack.mainWindow == nullptr || !Rack.shown[RackPanel::Wave]) {
    return nullptr;
  }
  // GetDC can fail as well, so callers test the result for null. A context obtained here must go
  // back through ReleaseWavePanelDc.
  return GetDC(Rack.mainWindow);
}

void ReleaseWavePanelDc(DcHandle dc) {
  if (dc != nullptr) {
    ReleaseDC(Rack.mainWindow, dc);
  }
}

void CopyWaveBitmap(DcHandle dc, unsigned bitmapId, int x, int y, int width, int height, int sourceX) {
  GdiHandle bitmap = LoadBitmap(bitmapId);
  if (bitmap == nullptr) {
    return;
  }
  GdiHandle previous = SelectObject(Rack.MemoryDC, bitmap);
  BitBlt(dc, x, y, width, height, Rack.MemoryDC, sourceX, 0, SRCCOPY);
  // The old bitmap goes back first, because GDI does not delete a bitmap that is still selected
  // into a context.
  SelectObject(Rack.MemoryDC, previous);
  DeleteObject(bitmap);
}

void BlackenPanelRect(DcHandle dc, const DeckRect& r) {
  // BLACKNESS reads no source, so the source context may be null.
  BitBlt(dc, r.x, Rack.top[RackPanel::Wave] + r.y, r.width, r.height, nullptr, 0, 0, BLACKNESS);
}

void FillClientRect(DcHandle dc, int left, int top, int right, int bottom, ColorRef color) {
  GdiHandle brush = CreateSolidBrush(color);
  const Rect r{left, top, right, bottom};
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}
