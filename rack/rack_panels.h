// SPDX-License-Identifier: GPL-3.0-or-later
// The rack's panels, top to bottom: one row per panel with what the rack
// knows of it (its height, its art, its switch). The shell's row of the same
// panel (shell/rack_panels.h) adds what names handlers of the subsystems: its
// controls, its live painter, its tick, the files it takes.
//
// Fixed data, read also by the skin generator at compile time.
#pragma once

#include <cstddef>
#include <iterator>

#include "rack/command_ids.h"

enum class RackPanel { Mixer, Midi, Wave, Cd, Footer, Count };

inline constexpr std::size_t kPanelCount = static_cast<std::size_t>(RackPanel::Count);

// One value per panel, indexed by the panel.
template <typename T>
struct PanelArray {
  T values[kPanelCount];
  constexpr T& operator[](RackPanel panel) { return values[static_cast<std::size_t>(panel)]; }
  constexpr const T& operator[](RackPanel panel) const { return values[static_cast<std::size_t>(panel)]; }
};

struct RackPanelRow {
  RackPanel panel;
  int height;
  const char* bitmap;  // the panel's art, drawn across the client area at its top
  // A panel with a switch can be hidden; one without (the mixer, the footer)
  // is always shown. The switch is kept under this key of the settings
  // file's [Rack] section, the mixer's key switchCommand flips it, the lamp
  // beside that key (y on the mixer panel) shows it, and stopCommand stops
  // the panel's medium before the panel goes.
  const char* switchKey = nullptr;
  CommandId switchCommand{};
  int switchLampY = 0;
  CommandId stopCommand{};
};

// clang-format off
inline constexpr RackPanelRow kRackPanels[] = {
    {.panel = RackPanel::Mixer, .height = 110, .bitmap = "ZIRMIXERBMP"},
    {.panel = RackPanel::Midi, .height = 50, .bitmap = "ZIRMIDIBMP", .switchKey = "MidiOn", .switchCommand = kMidiPanelSwitch, .switchLampY = 24, .stopCommand = kMidiStop},
    {.panel = RackPanel::Wave, .height = 160, .bitmap = "ZIRWAVEBMP", .switchKey = "WaveOn", .switchCommand = kWavePanelSwitch, .switchLampY = 44, .stopCommand = kWaveStop},
    {.panel = RackPanel::Cd, .height = 141, .bitmap = "ZIRCDPLYBMP", .switchKey = "CDAudioOn", .switchCommand = kCdPanelSwitch, .switchLampY = 64, .stopCommand = kCdStop},
    {.panel = RackPanel::Footer, .height = 9, .bitmap = "ZIRFOOTBMP"},
};
// clang-format on

consteval bool RowsInPanelOrder() {
  for (std::size_t i = 0; i < std::size(kRackPanels); ++i) {
    if (kRackPanels[i].panel != static_cast<RackPanel>(i)) {
      return false;
    }
  }
  return std::size(kRackPanels) == kPanelCount;
}
static_assert(RowsInPanelOrder(), "one row per panel, in the order of RackPanel");

constexpr const RackPanelRow& PanelRow(RackPanel panel) { return kRackPanels[static_cast<std::size_t>(panel)]; }
constexpr int PanelHeight(RackPanel panel) { return PanelRow(panel).height; }
constexpr bool HasSwitch(RackPanel panel) { return PanelRow(panel).switchKey != nullptr; }

// Every panel shown: the tops at the program's start.
consteval PanelArray<int> AllShownTops() {
  PanelArray<int> tops{};
  int y = 0;
  for (const RackPanelRow& row : kRackPanels) {
    tops[row.panel] = y;
    y += row.height;
  }
  return tops;
}
