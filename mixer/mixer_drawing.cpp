// SPDX-License-Identifier: GPL-3.0-or-later
// The live parts of the mixer panel: the selected label, the four lamps, the
// twelve level bars and the balance marker, drawn straight to the window.
#include <iterator>

#include "mixer/channel_strips.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_levels.h"
#include "mixer/mixer_state.h"
#include "platform/window/gdi.h"
#include "rack/rack_state.h"

namespace {

// Paints the changing parts of the mixer panel from the current Mixer and Rack state, so callers
// update that state first and draw afterwards. Each part takes its own window context, copies its
// bitmaps through the shared Rack.MemoryDC and releases the context again; without a context it
// draws nothing. PaintMixerPanel runs all the parts, and each can also be called alone after a
// change.
constexpr unsigned kLampOnBitmap = 212;
constexpr unsigned kLampOffBitmap = 210;
constexpr int kLampX = 339;
constexpr int kLampSize = 3;

constexpr unsigned kBalanceScaleBitmap = 231;
constexpr int kScaleX = 432;
constexpr int kScaleY = 41;
constexpr int kScaleWidth = 46;
constexpr int kScaleHeight = 8;
constexpr int kMarkerTop = 42;
constexpr int kMarkerBottom = 48;  // exclusive: rows 42 to 47

// The lamp beside the mute key; each panel switch's lamp stands in its panel's row.
constexpr int kMuteLampY = 84;

// A window context for the main window, or null when there is no window to draw on.
DcHandle WindowDc() { return Rack.mainWindow != nullptr ? GetDC(Rack.mainWindow) : nullptr; }

// Copies an already loaded bitmap; a bitmap that is not there draws nothing.
void CopyBitmap(DcHandle dc, GdiHandle bitmap, int x, int y, int width, int height) {
  if (bitmap == nullptr) {
    return;
  }
  GdiHandle previous = SelectObject(Rack.MemoryDC, bitmap);
  BitBlt(dc, x, y, width, height, Rack.MemoryDC, 0, 0, SRCCOPY);
  // The bitmap has to leave the memory context before the caller deletes it, since GDI does not
  // delete a bitmap that is still selected.
  SelectObject(Rack.MemoryDC, previous);
}

void DrawResourceBitmap(DcHandle dc, unsigned id, int x, int y, int width, int height) {
  GdiHandle bitmap = LoadBitmap(id);
  CopyBitmap(dc, bitmap, x, y, width, height);
  if (bitmap != nullptr) {
    DeleteObject(bitmap);
  }
}

void DrawBar(DcHandle dc, const ChannelStrip& strip, bool muted, int x, std::uint32_t level, std::uint32_t minimum,
             std::uint32_t step) {
  const int lit = LitSegmentCount(level, minimum, step);
  GdiHandle dark = LoadBitmap(strip.darkSegmentBitmap);
  GdiHandle bright = LoadBitmap(muted ? strip.mutedSegmentBitmap : strip.litSegmentBitmap);
  for (int i = 0; i < kSegmentsPerBar; ++i) {
    // Segments count from the top but light from the bottom: with lit = 5, segments 0 to 10 are
    // dark and 11 to 15 bright, the first bright one at y = 22 + 11 * 4 = 66.
    CopyBitmap(dc, i < kSegmentsPerBar - lit ? dark : bright, x, strip.barY + i * strip.segmentPitch,
               strip.segmentWidth, strip.segmentHeight);
  }
  for (GdiHandle bitmap : {dark, bright}) {
    if (bitmap != nullptr) {
      DeleteObject(bitmap);
    }
  }
}

}  // namespace

void PaintMixerPanel() {
  DrawChannelLabel(Mixer.selectedChannel, true);
  DrawRackLamps();
  for (int k = 0; k < kChannelCount; ++k) {
    DrawChannelBars(k);
  }
  DrawBalanceMarker();
}

// Touches one label only, so a change of selection takes two calls: the old channel with false and
// the new one with true.
void DrawChannelLabel(int channel, bool selected) {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  const ChannelStrip& strip = kChannelStrips[channel];
  DrawResourceBitmap(dc, selected ? strip.selectedLabelBitmap : strip.labelBitmap, strip.labelX, strip.labelY,
                     strip.labelWidth, strip.labelHeight);
  ReleaseDC(Rack.mainWindow, dc);
}

void DrawRackLamps() {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  for (const RackPanelRow& row : kRackPanels) {
    if (HasSwitch(row.panel)) {
      DrawResourceBitmap(dc, PanelShown(row.panel) ? kLampOnBitmap : kLampOffBitmap, kLampX, row.switchLampY, kLampSize,
                         kLampSize);
    }
  }
  // This lamp follows the selected channel, so it needs redrawing when the selection changes as
  // well as when a mute does.
  const bool muted = Mixer.channels[Mixer.selectedChannel].muted == 1;
  DrawResourceBitmap(dc, muted ? kLampOnBitmap : kLampOffBitmap, kLampX, kMuteLampY, kLampSize, kLampSize);
  ReleaseDC(Rack.mainWindow, dc);
}

void DrawChannelBars(int channel) {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  const ChannelStrip& strip = kChannelStrips[channel];
  const MixerChannel& ch = Mixer.channels[channel];
  const bool muted = ch.muted == 1;
  DrawBar(dc, strip, muted, strip.barX, ch.left, ch.minLeft, ch.stepLeft);
  // A mono strip may have a rightBarDx of 0, as MIC does, and a second bar would then cover the
  // first.
  if (ch.channelCount == 2) {
    DrawBar(dc, strip, muted, strip.barX + strip.rightBarDx, ch.right, ch.minRight, ch.stepRight);
  }
  ReleaseDC(Rack.mainWindow, dc);
}

void DrawBalanceMarker() {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  // Repainting the scale erases the previous marker, so it comes before the marker and before the
  // clip region, which would cut it down to one column.
  DrawResourceBitmap(dc, kBalanceScaleBitmap, kScaleX, kScaleY, kScaleWidth, kScaleHeight);
  const int x = BalanceMarkerX(Mixer.channels[Mixer.selectedChannel]);
  // Right and bottom edges are exclusive, which makes the marker one pixel wide and six high.
  GdiHandle region = CreateRectRgn(x, kMarkerTop, x + 1, kMarkerBottom);
  SelectClipRgn(dc, region);
  GdiHandle cyan = CreateSolidBrush(Rgb(0, 255, 255));
  FillRgn(dc, region, cyan);
  DeleteObject(cyan);
  DeleteObject(region);
  ReleaseDC(Rack.mainWindow, dc);
}
