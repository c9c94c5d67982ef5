// SPDX-License-Identifier: GPL-3.0-or-later
// The channels' start values: those of a card not yet opened; opening the
// mixer replaces them with the card's own.
#include "mixer/mixer_state.h"

#include "mixer/channel_strips.h"

namespace {

// Builds the mixer record a run starts with and puts it back on reset. One constant state is made
// from the channel strips and copied into the global Mixer, at start and again by ResetMixer.
constexpr std::uint32_t kFull = 65535;
// Sixteen of these make 65536, one more than the range: fifteen steps down from 65535 leave 4095,
// and the sixteenth is cut off at 0.
constexpr std::uint32_t kStartStep = 4096;

constexpr MixerChannel StartChannel(const ChannelStrip& strip) {
  return MixerChannel{.muted = 0,
                      .channelCount = strip.startChannelCount,
                      .maxLeft = kFull,
                      .maxRight = kFull,
                      .minLeft = 0,
                      .minRight = 0,
                      .left = kFull,
                      .right = kFull,
                      .stepCount = 16,
                      .stepLeft = kStartStep,
                      .stepRight = kStartStep,
                      .volumeSlot = 0,
                      .muteSlot = 0};
}

constexpr MixerState kMixerStart = {
    .device = {nullptr, 0, nullptr},
    .channels = {StartChannel(kChannelStrips[0]), StartChannel(kChannelStrips[1]), StartChannel(kChannelStrips[2]),
                 StartChannel(kChannelStrips[3]), StartChannel(kChannelStrips[4]), StartChannel(kChannelStrips[5])},
    .selectedChannel = kMaster,
};

}  // namespace

MixerState Mixer = kMixerStart;

void ResetMixer() {
  // Closing comes first because the assignment overwrites the device record, its handle included.
  CloseMixer();
  Mixer = kMixerStart;
}
