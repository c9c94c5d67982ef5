// The rack: panel order and tops, the window's height, the panels' buttons,
// the panel switches and the painting of the static rack.
#pragma once

#include "platform/core/types.h"

enum class RackPanel { Mixer, Midi, Wave, Cd, Footer, Count };

extern int MixerTop;
extern int MidiTop;
extern int WaveTop;
extern int CdTop;
extern int FooterTop;

constexpr int kRackWidth = 583;  // with the one-pixel border on each side
constexpr int kMixerHeight = 110;
constexpr int kMidiHeight = 50;
constexpr int kWaveHeight = 160;
constexpr int kCdHeight = 141;
constexpr int kFooterHeight = 9;

void ComputePanelTops();
int RackHeight();

// One button of a panel: its window while it exists, its command and place
// (y from the panel's top).
struct ControlPlacement {
  WindowHandle handle;
  unsigned commandId;
  int x, y, width, height;
};

struct PlacementList {
  ControlPlacement* rows;
  int count;
};

PlacementList MixerPlacements();  // 10 rows, 11 with the enhancement button
PlacementList MidiPlacements();
PlacementList WavePlacements();
PlacementList CdPlacements();
WindowHandle CloseButton();

// Start-up: every button of the shown panels; non-zero on success.
int CreateAllButtons();
// The buttons went with the main window: the lists hold no windows any more.
void ForgetButtons();
// After a panel switch; non-zero on success.
int RearrangeButtons();

// 5000 MIDI, 5001 wave, 5002 CD.
LResult PanelSwitch(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
// WM_PAINT.
LResult PaintRack(WindowHandle window, unsigned message, WParam wParam, LParam lParam);
