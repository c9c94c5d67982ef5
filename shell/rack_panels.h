// SPDX-License-Identifier: GPL-3.0-or-later
// The shell's row of each panel, in the rack's order: what names handlers of
// the subsystems, so it cannot stand in rack/ with the panel's other facts
// (rack/rack_panels.h). The layout, the painting, the tick, the drops and the
// media keys loop over these rows; none of them names a panel.
#pragma once

#include <cstddef>
#include <iterator>
#include <optional>
#include <span>
#include <string>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "rack/control.h"
#include "rack/rack_panels.h"
#include "shell/cd_controls.h"
#include "shell/file_drop.h"
#include "shell/footer_controls.h"
#include "shell/midi_controls.h"
#include "shell/mixer_controls.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"
#include "shell/wave_controls.h"
#include "wave/wave_commands.h"

struct PanelParts {
  RackPanel panel;
  // Its buttons and click areas (rack/README.md, "How to add a control").
  std::span<const Control> controls;
  // Start-up fails when these buttons cannot be made (the decks' failures do
  // not count; the CD panel's do); so does a switch that cannot remake them.
  bool buttonsRequired = false;
  // Draws its live parts over its art, after every paint of the rack.
  void (*paintLive)() = nullptr;
  // Its work in each 200 ms tick while it is shown.
  void (*tick)() = nullptr;
  // Takes the files dropped on it, at (x, y) from its top; nullptr lets them fall.
  void (*takeDrop)(int x, int y, const std::vector<std::string>& paths) = nullptr;
  // The player its controls and drops make the one used last (media keys).
  std::optional<RackPlayer> player = std::nullopt;
};

// clang-format off
inline constexpr PanelParts kRackPanelParts[] = {
    {.panel = RackPanel::Mixer, .controls = kMixerControls, .buttonsRequired = true, .paintLive = PaintMixerPanel},
    {.panel = RackPanel::Midi, .controls = kMidiControls, .paintLive = DrawMidiDisplay, .tick = TickMidiPanel, .takeDrop = DropOnMidiPanel, .player = RackPlayer::Midi},
    {.panel = RackPanel::Wave, .controls = kWaveControls, .paintLive = PaintWaveDisplay, .tick = TickWavePanel, .takeDrop = DropOnWaveDecks, .player = RackPlayer::Wave},
    {.panel = RackPanel::Cd, .controls = kCdControls, .buttonsRequired = true, .paintLive = RepaintCdPanel, .tick = TickCdPanel, .player = RackPlayer::Cd},
    {.panel = RackPanel::Footer, .controls = kFooterControls, .buttonsRequired = true},
};
// clang-format on

consteval bool PartsInPanelOrder() {
  for (std::size_t i = 0; i < std::size(kRackPanelParts); ++i) {
    if (kRackPanelParts[i].panel != static_cast<RackPanel>(i)) {
      return false;
    }
  }
  return std::size(kRackPanelParts) == kPanelCount;
}
static_assert(PartsInPanelOrder(), "one row per panel, in the order of RackPanel");

constexpr const PanelParts& PartsOf(RackPanel panel) { return kRackPanelParts[static_cast<std::size_t>(panel)]; }
