// WM_PAINT: the panels' bitmaps from top to bottom, the logo, then each shown
// panel's live parts.
#include <cctype>
#include <cstring>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/profile/profile.h"
#include "platform/window/gdi.h"
#include "rack/rack_state.h"
#include "rack/settings.h"
#include "shell/rack_layout.h"
#include "wave/wave_commands.h"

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
  // The switches are tested before the settings are read, so the blank plate wins over any brand
  // named there.
  if (!Rack.MidiOn && !Rack.WaveOn && !Rack.CDAudioOn) {
    return "NOLOGOBMP";
  }
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  char logo[128];
  GetPrivateProfileString("OEM Option", "OEMLOGO", "DORVEX", logo, sizeof logo, settings);
  // Upper case makes the comparisons below independent of how the setting is written.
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

// Lays down the backgrounds first and the live parts last, since a background drawn later would
// cover them. A panel that is switched off is skipped in both passes.
LResult PaintRack(WindowHandle window, unsigned, WParam, LParam) {
  PaintInfo paint;
  DcHandle dc = BeginPaint(window, &paint);
  DrawBitmap(dc, "ZIRMIXERBMP", 0, Rack.MixerTop, kPanelWidth, kMixerHeight);
  if (const char* logo = LogoBitmap(); logo != nullptr) {
    // The slot lies inside the mixer's bitmap, from x 16 to 65 and from 60 to 94 below MixerTop,
    // so it has to be drawn after that bitmap.
    DrawBitmap(dc, logo, 16, Rack.MixerTop + 60, 50, 35);
  }
  if (Rack.MidiOn) {
    DrawBitmap(dc, "ZIRMIDIBMP", 0, Rack.MidiTop, kPanelWidth, kMidiHeight);
  }
  if (Rack.WaveOn) {
    DrawBitmap(dc, "ZIRWAVEBMP", 0, Rack.WaveTop, kPanelWidth, kWaveHeight);
  }
  if (Rack.CDAudioOn) {
    DrawBitmap(dc, "ZIRCDPLYBMP", 0, Rack.CdTop, kPanelWidth, kCdHeight);
  }
  DrawBitmap(dc, "ZIRFOOTBMP", 0, Rack.FooterTop, kPanelWidth, kFooterHeight);
  EndPaint(window, &paint);

  // The live parts are drawn after EndPaint and are not handed this function's dc, which is no
  // longer valid here.
  PaintMixerPanel();
  if (Rack.CDAudioOn) {
    RepaintCdPanel();
  }
  if (Rack.MidiOn) {
    DrawMidiDisplay();
  }
  if (Rack.WaveOn) {
    PaintWaveDisplay();
  }
  return 0;
}
