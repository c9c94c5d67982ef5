// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/software_mixer_state.h"

#include <algorithm>

// Builds the mixer's starting state and reduces a recording selection to a single source. Both
// functions work on plain values and leave exactly one record flag set.
SoftwareMixerState DefaultMixerState() {
  SoftwareMixerState state{};
  for (auto& sides : state.level) sides = {kDefaultSourceLevel, kDefaultSourceLevel};
  // Must follow the loop, which has just given Master the source level as well.
  state.level[static_cast<std::size_t>(SoftChannel::Master)] = {kDefaultMasterLevel, kDefaultMasterLevel};
  state.muted.fill(false);
  state.record.fill(false);
  state.record[static_cast<std::size_t>(RecordSource::LineIn)] = true;
  return state;
}

void KeepOneRecordSource(SoftwareMixerState& state) {
  auto first = std::find(state.record.begin(), state.record.end(), true);
  // Found before the fill below clears the flags; with Midi and Mic set, indices 1 and 3, keep is
  // 1.
  const std::size_t keep = first == state.record.end() ? static_cast<std::size_t>(RecordSource::LineIn)
                                                       : static_cast<std::size_t>(first - state.record.begin());
  state.record.fill(false);
  state.record[keep] = true;
}
