// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The six channel strips of the mixer's level window: the very rows the
// mixer panel draws its labels and bars from (mixer/channel_strips.h).

#include <span>

#include "mixer/channel_strips.h"

namespace skingen {

using ::ChannelStrip;

inline std::span<const ChannelStrip> ChannelStrips() { return kChannelStrips; }

inline bool IsStereo(const ChannelStrip& strip) { return strip.startChannelCount == 2; }

}  // namespace skingen
