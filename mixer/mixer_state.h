// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer subsystem's state for the whole run: the open device with its
// control map, the six channels as the card has them, the selection.
#pragma once

#include <cstdint>

#include "mixer/mixer_device.h"
#include "mixer/mixer_panel.h"

// What the card holds of one channel; where it is drawn is its ChannelStrip.
struct MixerChannel {
  std::uint32_t muted;         // 1 muted, 0 not
  std::uint32_t channelCount;  // 1 mono, 2 stereo
  std::uint32_t maxLeft, maxRight, minLeft, minRight;
  std::uint32_t left, right;  // right means something only for a stereo channel
  std::uint32_t stepCount;
  std::uint32_t stepLeft, stepRight;
  std::uint32_t volumeSlot, muteSlot;
};

struct MixerState {
  MixerDevice device;
  // Index by MixerChannelIndex: MASTER, MIDI, WAVE, CD, LINE, MIC.
  MixerChannel channels[kChannelCount];
  // 0..5; starts at MASTER.
  int selectedChannel;
};

extern MixerState Mixer;

// Closes the device and puts every channel back to its start value with
// MASTER selected, as at program start.
void ResetMixer();
