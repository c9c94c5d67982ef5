// SPDX-License-Identifier: GPL-3.0-or-later
// Volume and balance steps: change the levels, write them, show them.
#include <cassert>

#include "mixer/mixer_device.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_levels.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"

// Carries a volume or balance step from the button to the card and the panel. The level functions
// change the channel's record, WriteChannelLevels sends that record, and the drawing calls follow,
// so the change has to come first. A step that reports no change ends there, without a write or a
// redraw. The command handlers only pick the channel and the direction.
void StepChannelVolume(int channel, StepDirection direction) {
  assert(channel >= 0 && channel < kChannelCount);
  if (channel < 0 || channel >= kChannelCount) {
    return;
  }
  if (!StepLevels(Mixer.channels[channel], direction)) {
    return;
  }
  WriteChannelLevels(channel);
  DrawChannelBars(channel);
}

// A step to one side first raises that side while it is the lower, and otherwise lowers the other.
// With a step of 4096 and a minimum of 0, 30000 left and 40000 right become 34096 and 40000 on a
// step left; 65535 on both sides becomes 65535 and 61439.
void StepChannelBalance(int channel, BalanceSide side) {
  assert(channel >= 0 && channel < kChannelCount);
  if (channel < 0 || channel >= kChannelCount) {
    return;
  }
  MixerChannel& ch = Mixer.channels[channel];
  if (!(side == BalanceSide::Left ? StepBalanceLeftLevels(ch) : StepBalanceRightLevels(ch))) {
    return;
  }
  WriteChannelLevels(channel);
  // The marker is that of the selected channel, which need not be the channel stepped here.
  DrawBalanceMarker();
  DrawChannelBars(channel);
}

void StepBalanceLeft() { StepChannelBalance(Mixer.selectedChannel, BalanceSide::Left); }

void StepBalanceRight() { StepChannelBalance(Mixer.selectedChannel, BalanceSide::Right); }

LResult StepBalanceLeftCommand(WindowHandle, unsigned, WParam, LParam) {
  StepBalanceLeft();
  return 0;
}

LResult StepBalanceRightCommand(WindowHandle, unsigned, WParam, LParam) {
  StepBalanceRight();
  return 0;
}

namespace {

LResult VolumeStep(int channel, StepDirection direction) {
  StepChannelVolume(channel, direction);
  return 0;
}

}  // namespace

LResult MidiVolumeDownStep(WindowHandle, unsigned, WParam, LParam) {
  return VolumeStep(kMidiChannel, StepDirection::Down);
}
LResult MidiVolumeUpStep(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kMidiChannel, StepDirection::Up); }
LResult WaveVolumeDownStep(WindowHandle, unsigned, WParam, LParam) {
  return VolumeStep(kWaveChannel, StepDirection::Down);
}
LResult WaveVolumeUpStep(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kWaveChannel, StepDirection::Up); }
LResult CdVolumeDownStep(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kCdChannel, StepDirection::Down); }
LResult CdVolumeUpStep(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kCdChannel, StepDirection::Up); }
