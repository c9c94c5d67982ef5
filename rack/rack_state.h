// SPDX-License-Identifier: GPL-3.0-or-later
// What every part of the program shares of the rack: the main window, the
// panel switches and tops, and the drawing objects every panel draws with.
// One record for the whole run; the shell fills it at start-up.
#pragma once

#include "platform/core/types.h"
#include "platform/window/gdi.h"
#include "rack/rack_panels.h"

constexpr int kRackWidth = 583;   // with the one-pixel border on each side
constexpr int kPanelWidth = 581;  // the client area

constexpr const char* kRackClassName = "JovRack";

// What the card records from: a multiplexer (one source at a time), a
// mixer-type list (several at once), or neither.
enum : int { kNoRecordSources = 0, kRecordSourceList = 1, kRecordSourceMux = 2 };
constexpr const char* kRackTitle = "JOV300 Sound Utility";

struct RackState {
  WindowHandle mainWindow = nullptr;

  // The panel switches: true while the panel is shown. Only a panel with a
  // switch (rack/rack_panels.h) is ever hidden; the others' entries stay true.
  PanelArray<bool> shown = {{true, true, true, true, true}};

  // Client y of each panel's top; a hidden panel's top is the next shown one's.
  PanelArray<int> top = AllShownTops();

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

// The switch and the top of a panel; a panel without a switch is always shown.
inline bool PanelShown(RackPanel panel) { return !HasSwitch(panel) || Rack.shown[panel]; }
inline int PanelTop(RackPanel panel) { return Rack.top[panel]; }
