// SPDX-License-Identifier: GPL-3.0-or-later
// The sound card's mixer as the program uses it: the one open device, the
// thirteen controls found on it (the control map), and reading and writing
// levels, mutes and the recording sources.
#pragma once

#include <cstdint>

#include "platform/mixerdev/mixer.h"

// One control of the map: the mixer's own description of it and the channel
// count of the line it was found on.
struct MixerControlSlot {
  MixerControl control;
  std::uint32_t channelCount;
};

// Slots 2k and 2k + 1 hold channel k's volume and mute; slot 12 the
// recording-source list of the wave-input destination, whose kind is
// Rack.RecordSourceKind.
constexpr int kControlSlotCount = 13;
constexpr int kRecordSourceSlot = 12;

struct MixerDevice {
  MixerHandle handle;              // null while not open
  std::uint32_t deviceId;          // from mixerGetID
  MixerControlSlot* controlTable;  // kControlSlotCount zero-filled slots; null while not allocated
};

// Each channel's bounds and steps from its volume slot, then its mute and levels.
void LoadChannelRanges();

// channel 0..5. A control the card does not have reads as its zero-filled
// slot (level 0, not muted) and takes no writes.
void ReadChannelLevels(int channel);
void WriteChannelLevels(int channel);
void ReadChannelMute(int channel);
void WriteChannelMute(int channel);

// Entries the recording-source control transfers: its line's channels times
// its items (0 without such a control).
unsigned RecordSourceEntryCount();
// The first count entries of the recording-source list (items of the first
// channel first), 0 for entries the mixer does not have. The whole list
// passes through a buffer of its own size, so values needs room for count only.
void ReadRecordSources(std::int32_t* values, unsigned count);
// Sets the list from count entries of the first channel's items; every other
// channel of the line gets the same choice, items beyond count get 0.
void WriteRecordSources(const std::int32_t* values, unsigned count);

enum class ControlMatch { None, Volume, Mute };
struct ChannelControl {
  int channel;  // 0..5; -1 with no match
  ControlMatch match;
};
// The first channel whose volume, else mute, control has this identifier.
ChannelControl FindChannelByControl(std::uint32_t controlId);
