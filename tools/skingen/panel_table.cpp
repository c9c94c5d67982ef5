// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/skingen/art.h"
#include "tools/skingen/panel_art.h"

namespace skingen {
namespace {

// Ties each faceplate's bitmap name to the function that paints it; these entries go by name, so
// their number is 0.
static const BitmapArt kArt[] = {
    {0, "ZIRMIXERBMP", DrawMixerPanel, 0}, {0, "ZIRMIDIBMP", DrawMidiPanel, 0},   {0, "ZIRWAVEBMP", DrawWavePanel, 0},
    {0, "ZIRCDPLYBMP", DrawCdPanel, 0},    {0, "ZIRFOOTBMP", DrawFooterPanel, 0},
};

}  // namespace

std::span<const BitmapArt> PanelArt() { return kArt; }

}  // namespace skingen
