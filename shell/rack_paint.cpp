// SPDX-License-Identifier: GPL-3.0-or-later
// WM_PAINT: the panels' bitmaps from top to bottom, the logo, then each shown
// panel's live parts.
#include <cctype>
#include <cstring>

#include "platform/profile/profile.h"
#include "platform/window/gdi.h"
#include "rack/rack_state.h"
#include "rack/settings.h"
#include "shell/rack_layout.h"
#include "shell/rack_panels.h"

namespace {

// Copies the bitmap unscaled from its top left corner by way of the shared memory DC. A bitmap
// that cannot be loaded leaves the area as it was.
void DrawBitmap(DcHandle dc, const char* name, int x, int y, int width, int height) {
  GdiHandle bitmap = LoadBitmap(name);
  if (bitmap == nullptr) {
    return;
  }
  GdiHandle previous = SelectObject(Rack.MemoryDC, bitmap);
  BitBlt(dc, x, y, width, height, Rack.MemoryDC, 0, 0, SRCCOPY);
  // The bitmap must leave the DC before it is deleted, because GDI does not delete an object that
  // is still selected.
  SelectObject(Rack.MemoryDC, previous);
  DeleteObject(bitmap);
}

// The logo slot: the brand the settings name, or a blank plate when every
// panel is off. Another brand shows the mixer panel's own pixels there.
const char* LogoBitmap() {
  bool anySwitchedOn = false;
  for (const RackPanelRow& row : kRackPanels) {
    anySwitchedOn = anySwitchedOn || (HasSwitch(row.panel) && PanelShown(row.panel));
  }
  if (!anySwitchedOn) {
    return "NOLOGOBMP";
  }
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  char logo[128];
  GetPrivateProfileString("OEM Option", "OEMLOGO", "DORVEX", logo, sizeof logo, settings);
  for (char* c = logo; *c != '\0'; ++c) {
    *c = static_cast<char>(std::toupper(static_cast<unsigned char>(*c)));
  }
  if (std::strcmp(logo, "DORVEX") == 0) {
    return "OEMLOGOBMP";
  }
  if (std::strcmp(logo, "HOLBRIN") == 0) {
    return "HOLBRINBMP";
  }
  return nullptr;
}

}  // namespace

LResult PaintRack(WindowHandle window, unsigned, WParam, LParam) {
  PaintInfo paint;
  DcHandle dc = BeginPaint(window, &paint);
  for (const RackPanelRow& row : kRackPanels) {
    if (PanelShown(row.panel)) {
      DrawBitmap(dc, row.bitmap, 0, PanelTop(row.panel), kPanelWidth, row.height);
    }
  }
  // The logo slot is the mixer panel's, whatever lies below it.
  if (const char* logo = LogoBitmap(); logo != nullptr) {
    DrawBitmap(dc, logo, 16, PanelTop(RackPanel::Mixer) + 60, 50, 35);
  }
  EndPaint(window, &paint);

  for (const PanelParts& parts : kRackPanelParts) {
    if (parts.paintLive != nullptr && PanelShown(parts.panel)) {
      parts.paintLive();
    }
  }
  return 0;
}
