// The live parts of the mixer panel: the selected label, the four lamps, the
// twelve level bars and the balance marker, drawn straight to the window.
#include <iterator>

#include "mixer/mixer_channels.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_levels.h"
#include "platform/window/gdi.h"
#include "shell/shell_state.h"

namespace {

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

int MidiPanelShown() { return MidiOn; }
int WavePanelShown() { return WaveOn; }
int CdPanelShown() { return CDAudioOn; }
int SelectedChannelMuted() { return MixerChannels[selectedChannel].muted == 1 ? 1 : 0; }

struct RackLamp {
  int y;
  int (*on)();
};

const RackLamp kRackLamps[] = {
    {24, MidiPanelShown},
    {44, WavePanelShown},
    {64, CdPanelShown},
    {84, SelectedChannelMuted},
};
static_assert(std::size(kRackLamps) == 4);

// A window context for the main window, or null when there is no window to draw on.
DcHandle WindowDc() { return MainWindow != nullptr ? GetDC(MainWindow) : nullptr; }

// Copies an already loaded bitmap; a bitmap that is not there draws nothing.
void CopyBitmap(DcHandle dc, GdiHandle bitmap, int x, int y, int width, int height) {
  if (bitmap == nullptr) {
    return;
  }
  GdiHandle previous = SelectObject(MemoryDC, bitmap);
  BitBlt(dc, x, y, width, height, MemoryDC, 0, 0, SRCCOPY);
  SelectObject(MemoryDC, previous);
}

void DrawResourceBitmap(DcHandle dc, unsigned id, int x, int y, int width, int height) {
  GdiHandle bitmap = LoadBitmap(id);
  CopyBitmap(dc, bitmap, x, y, width, height);
  if (bitmap != nullptr) {
    DeleteObject(bitmap);
  }
}

void DrawBar(DcHandle dc, const MixerChannel& ch, int x, std::uint32_t level, std::uint32_t minimum, std::uint32_t step) {
  const int lit = LitSegmentCount(level, minimum, step);
  GdiHandle dark = LoadBitmap(ch.darkSegmentBitmap);
  GdiHandle bright = LoadBitmap(ch.muted == 1 ? ch.mutedSegmentBitmap : ch.litSegmentBitmap);
  for (int i = 0; i < kSegmentsPerBar; ++i) {
    CopyBitmap(dc, i < kSegmentsPerBar - lit ? dark : bright, x, ch.barY + i * ch.segmentPitch, ch.segmentWidth,
               ch.segmentHeight);
  }
  for (GdiHandle bitmap : {dark, bright}) {
    if (bitmap != nullptr) {
      DeleteObject(bitmap);
    }
  }
}

}  // namespace

void PaintMixerPanel() {
  DrawChannelLabel(selectedChannel, true);
  DrawRackLamps();
  for (int k = 0; k < kChannelCount; ++k) {
    DrawChannelBars(k);
  }
  DrawBalanceMarker();
}

void DrawChannelLabel(int channel, bool selected) {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  const MixerChannel& ch = MixerChannels[channel];
  DrawResourceBitmap(dc, selected ? ch.selectedLabelBitmap : ch.labelBitmap, ch.labelX, ch.labelY, ch.labelWidth,
                     ch.labelHeight);
  ReleaseDC(MainWindow, dc);
}

void DrawRackLamps() {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  for (const RackLamp& lamp : kRackLamps) {
    DrawResourceBitmap(dc, lamp.on() ? kLampOnBitmap : kLampOffBitmap, kLampX, lamp.y, kLampSize, kLampSize);
  }
  ReleaseDC(MainWindow, dc);
}

void DrawChannelBars(int channel) {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  const MixerChannel& ch = MixerChannels[channel];
  DrawBar(dc, ch, ch.barX, ch.left, ch.minLeft, ch.stepLeft);
  if (ch.channelCount == 2) {
    DrawBar(dc, ch, ch.barX + ch.rightBarDx, ch.right, ch.minRight, ch.stepRight);
  }
  ReleaseDC(MainWindow, dc);
}

void DrawBalanceMarker() {
  DcHandle dc = WindowDc();
  if (dc == nullptr) {
    return;
  }
  DrawResourceBitmap(dc, kBalanceScaleBitmap, kScaleX, kScaleY, kScaleWidth, kScaleHeight);
  const int x = BalanceMarkerX(MixerChannels[selectedChannel]);
  GdiHandle region = CreateRectRgn(x, kMarkerTop, x + 1, kMarkerBottom);
  SelectClipRgn(dc, region);
  GdiHandle cyan = CreateSolidBrush(Rgb(0, 255, 255));
  FillRgn(dc, region, cyan);
  DeleteObject(cyan);
  DeleteObject(region);
  ReleaseDC(MainWindow, dc);
}
