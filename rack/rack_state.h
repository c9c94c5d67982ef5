// What every part of the program shares of the rack: the main window, the
// panel switches and tops, and the drawing objects every panel draws with.
// One record for the whole run; the shell fills it at start-up.
#pragma once

#include "platform/core/types.h"
#include "platform/window/gdi.h"

enum class RackPanel { Mixer, Midi, Wave, Cd, Footer, Count };

constexpr int kRackWidth = 583;   // with the one-pixel border on each side
constexpr int kPanelWidth = 581;  // the client area
constexpr int kMixerHeight = 110;
constexpr int kMidiHeight = 50;
constexpr int kWaveHeight = 160;
constexpr int kCdHeight = 141;
constexpr int kFooterHeight = 9;

constexpr const char* kRackClassName = "JovRack";

// What the card records from: a multiplexer (one source at a time), a
// mixer-type list (several at once), or neither.
enum : int { kNoRecordSources = 0, kRecordSourceList = 1, kRecordSourceMux = 2 };
constexpr const char* kRackTitle = "JOV300 Sound Utility";

struct RackState {
  WindowHandle mainWindow = nullptr;

  // True while the panel is shown.
  bool MidiOn = true;
  bool WaveOn = true;
  bool CDAudioOn = true;

  // Client y of each panel's top; a hidden panel's top is the next shown one's.
  int MixerTop = 0;
  int MidiTop = kMixerHeight;
  int WaveTop = kMixerHeight + kMidiHeight;
  int CdTop = kMixerHeight + kMidiHeight + kWaveHeight;
  int FooterTop = kMixerHeight + kMidiHeight + kWaveHeight + kCdHeight;

  // The one memory context every bitmap is copied through, and the four fonts.
  DcHandle MemoryDC = nullptr;
  GdiHandle CdTrackFont = nullptr;
  GdiHandle CdTextFont = nullptr;
  GdiHandle WaveFont = nullptr;
  GdiHandle MidiFont = nullptr;

  // The mixer finds it when it opens; the wave decks ask it before a
  // recording while TAPE I plays.
  int RecordSourceKind = kNoRecordSources;
};

extern RackState Rack;

// Back to the state before start-up. Frees nothing: the drawing objects
// belong to the window's life (WM_CREATE, WM_DESTROY).
void ResetRack();

// The tops from the switches.
void ComputePanelTops();
// The visible panels and the footer: the client area's height.
int RackHeight();

// The switch and the top of a panel; the mixer and the footer are always shown.
bool PanelShown(RackPanel panel);
int PanelTop(RackPanel panel);
