// SPDX-License-Identifier: GPL-3.0-or-later
// The sound cards whose mixer [Devices] Mixer may name as card:NAME, for the
// Devices dialog.
//
// Thread: any. Everything returned is the caller's.
#pragma once

#include <string>
#include <vector>

struct MixerCard {
  std::string id;    // the card's ALSA id ("PCH"): card:PCH names it
  std::string name;  // what a user sees ("HDA Intel PCH")
};

// In the system's card order; empty when there is no card.
std::vector<MixerCard> ListMixerCards();
