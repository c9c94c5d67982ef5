// Volume and balance steps: change the levels, write them, show them.
#include <cassert>

#include "mixer/mixer_channels.h"
#include "mixer/mixer_device.h"
#include "mixer/mixer_drawing.h"
#include "mixer/mixer_levels.h"
#include "mixer/mixer_panel.h"

void StepChannelVolume(int channel, StepDirection direction) {
  assert(channel >= 0 && channel < kChannelCount);
  if (channel < 0 || channel >= kChannelCount) {
    return;
  }
  if (!StepLevels(MixerChannels[channel], direction)) {
    return;
  }
  WriteChannelLevels(channel);
  DrawChannelBars(channel);
}

void StepBalanceLeft() {
  if (!StepBalanceLeftLevels(MixerChannels[selectedChannel])) {
    return;
  }
  WriteChannelLevels(selectedChannel);
  DrawBalanceMarker();
  DrawChannelBars(selectedChannel);
}

void StepBalanceRight() {
  if (!StepBalanceRightLevels(MixerChannels[selectedChannel])) {
    return;
  }
  WriteChannelLevels(selectedChannel);
  DrawBalanceMarker();
  DrawChannelBars(selectedChannel);
}

LResult StepBalanceLeftCommand(WindowHandle, unsigned, WParam, LParam) {
  StepBalanceLeft();
  return 0;
}

LResult StepBalanceRightCommand(WindowHandle, unsigned, WParam, LParam) {
  StepBalanceRight();
  return 0;
}
