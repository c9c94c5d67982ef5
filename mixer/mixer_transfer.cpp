// SPDX-License-Identifier: GPL-3.0-or-later
// Levels, mutes and recording sources to and from the mixer's controls.
#include <algorithm>
#include <cassert>

#include "mixer/mixer_device.h"
#include "mixer/mixer_state.h"

namespace {

// Every transfer goes through a buffer sized for all the values the call
// moves (channels times items), so a card that reports more channels or
// items than the panel uses never writes past the panel's own fields.
constexpr std::uint32_t kMaxTransferEntries = 256;

// The shape of one value array as the mixer calls take it: all items of the first channel, then
// all of the second. Two channels of four items make eight entries, and the second channel starts
// at entry 4.
struct Transfer {
  std::uint32_t channels;
  std::uint32_t stride;  // values per channel: the items of a list, else 1
  std::uint32_t entries;
};

// The channels asked for, or one value for all channels when the buffer
// cannot hold them all; false when even that does not fit.
bool PlanTransfer(const MixerControlSlot& slot, std::uint32_t channels, Transfer* t) {
  // A plain control reports 0 items; it still moves one value per channel, so 0 counts as 1.
  t->stride = std::max<std::uint32_t>(slot.control.cMultipleItems, 1);
  t->channels = std::max<std::uint32_t>(channels, 1);
  // The product is taken in 64 bits so that large counts cannot wrap below the limit. Three
  // channels of 100 items exceed 256 and fall back to one channel of 100; 300 items do not fit
  // even then.
  if (std::uint64_t{t->channels} * t->stride > kMaxTransferEntries) {
    t->channels = 1;
  }
  t->entries = t->channels * t->stride;
  return t->stride <= kMaxTransferEntries;
}

// The result keeps the pointer to the caller's buffer, so it may be used only while that buffer
// lives.
MixerControlDetails DetailsOf(const MixerControlSlot& slot, const Transfer& t, void* values) {
  MixerControlDetails details{};
  details.cbStruct = sizeof(MixerControlDetails);
  details.dwControlID = slot.control.dwControlID;
  details.cChannels = t.channels;
  // The control's own count goes out here, 0 for a plain control, and not the stride, which is
  // never below 1.
  details.cMultipleItems = slot.control.cMultipleItems;
  // The size of one entry, not of the whole array.
  details.cbDetails = 4;
  details.paDetails = values;
  return details;
}

void GetDetails(const MixerControlSlot& slot, const Transfer& t, void* values) {
  MixerControlDetails details = DetailsOf(slot, t, values);
  mixerGetControlDetails(Mixer.device.handle, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE);
}

void SetDetails(const MixerControlSlot& slot, const Transfer& t, void* values) {
  MixerControlDetails details = DetailsOf(slot, t, values);
  mixerSetControlDetails(Mixer.device.handle, &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
}

// The slot, or null while the mixer is not mapped.
const MixerControlSlot* SlotAt(std::uint32_t index) {
  if (Mixer.device.controlTable == nullptr || index >= kControlSlotCount) {
    return nullptr;
  }
  return &Mixer.device.controlTable[index];
}

// An identifier of 0 marks a slot without a control: reads then store 0, and writes do nothing.
bool HasControl(const MixerControlSlot& slot) { return slot.control.dwControlID != 0; }

// Where asserts are compiled out, an index outside the range lands on the nearer end: -1 gives
// channel 0, 9 gives channel 5.
MixerChannel& ChannelAt(int channel) {
  assert(channel >= 0 && channel < kChannelCount);
  return Mixer.channels[std::clamp(channel, 0, kChannelCount - 1)];
}

}  // namespace

// While the mixer is not mapped, or when the control's values do not fit the buffer, the stored
// levels stay as they are.
void ReadChannelLevels(int channel) {
  MixerChannel& ch = ChannelAt(channel);
  const MixerControlSlot* slot = SlotAt(ch.volumeSlot);
  if (slot == nullptr) {
    return;
  }
  if (!HasControl(*slot)) {
    ch.left = 0;
    if (ch.channelCount == 2) {
      ch.right = 0;
    }
    return;
  }
  Transfer t;
  if (!PlanTransfer(*slot, slot->channelCount, &t)) {
    return;
  }
  MixerControlDetailsUnsigned values[kMaxTransferEntries];
  // The result of the read is not looked at, so the buffer starts with the present levels: if the
  // call writes nothing, they are what is read back.
  for (std::uint32_t i = 0; i < t.entries; ++i) {
    values[i].dwValue = i < t.stride ? ch.left : ch.right;
  }
  GetDetails(*slot, t, values);
  ch.left = values[0].dwValue;
  if (ch.channelCount == 2) {
    // The second channel's first item is the right level. A transfer of one channel has no such
    // entry, so its single value serves both sides.
    ch.right = t.channels >= 2 ? values[t.stride].dwValue : values[0].dwValue;
  }
}

void WriteChannelLevels(int channel) {
  MixerChannel& ch = ChannelAt(channel);
  const MixerControlSlot* slot = SlotAt(ch.volumeSlot);
  Transfer t;
  // The order of the tests matters: the slot is used only once it is known not to be null, and t
  // is filled only by the last test.
  if (slot == nullptr || !HasControl(*slot) || !PlanTransfer(*slot, slot->channelCount, &t)) {
    return;
  }
  MixerControlDetailsUnsigned values[kMaxTransferEntries];
  for (std::uint32_t i = 0; i < t.entries; ++i) {
    // Every channel after the first gets the right level: four channels of one item receive left,
    // right, right, right.
    values[i].dwValue = i < t.stride ? ch.left : ch.right;
  }
  SetDetails(*slot, t, values);
}

void ReadChannelMute(int channel) {
  MixerChannel& ch = ChannelAt(channel);
  const MixerControlSlot* slot = SlotAt(ch.muteSlot);
  if (slot == nullptr) {
    return;
  }
  if (!HasControl(*slot)) {
    ch.muted = 0;
    return;
  }
  Transfer t;
  // One channel is asked for whatever the slot reports, so a mute is a single switch for the whole
  // line.
  if (!PlanTransfer(*slot, 1, &t)) {
    return;
  }
  MixerControlDetailsBoolean values[kMaxTransferEntries];
  for (std::uint32_t i = 0; i < t.entries; ++i) {
    values[i].fValue = static_cast<std::int32_t>(ch.muted);
  }
  GetDetails(*slot, t, values);
  ch.muted = values[0].fValue == 1 ? 1 : 0;
}

void WriteChannelMute(int channel) {
  MixerChannel& ch = ChannelAt(channel);
  const MixerControlSlot* slot = SlotAt(ch.muteSlot);
  Transfer t;
  if (slot == nullptr || !HasControl(*slot) || !PlanTransfer(*slot, 1, &t)) {
    return;
  }
  MixerControlDetailsBoolean values[kMaxTransferEntries];
  for (std::uint32_t i = 0; i < t.entries; ++i) {
    values[i].fValue = static_cast<std::int32_t>(ch.muted);
  }
  SetDetails(*slot, t, values);
}

// Counts entries over all channels, so two channels of four sources give 8; 0 means there is
// nothing to transfer.
unsigned RecordSourceEntryCount() {
  const MixerControlSlot* slot = SlotAt(kRecordSourceSlot);
  Transfer t;
  if (slot == nullptr || !HasControl(*slot) || !PlanTransfer(*slot, slot->channelCount, &t)) {
    return 0;
  }
  return t.entries;
}

void ReadRecordSources(std::int32_t* values, unsigned count) {
  MixerControlDetailsBoolean entries[kMaxTransferEntries] = {};
  const MixerControlSlot* slot = SlotAt(kRecordSourceSlot);
  // Starts with no entries, so that an unmapped mixer or an empty slot yields zeros in the loop
  // below.
  Transfer t{1, 1, 0};
  if (slot != nullptr && HasControl(*slot) && PlanTransfer(*slot, slot->channelCount, &t)) {
    GetDetails(*slot, t, entries);
  }
  for (unsigned i = 0; i < count; ++i) {
    values[i] = i < t.entries ? entries[i].fValue : 0;
  }
}

void WriteRecordSources(const std::int32_t* values, unsigned count) {
  const MixerControlSlot* slot = SlotAt(kRecordSourceSlot);
  Transfer t;
  if (slot == nullptr || !HasControl(*slot) || !PlanTransfer(*slot, slot->channelCount, &t)) {
    return;
  }
  MixerControlDetailsBoolean entries[kMaxTransferEntries];
  for (std::uint32_t i = 0; i < t.entries; ++i) {
    const std::uint32_t item = i % t.stride;
    // Past the caller's values, each channel repeats the first one's choice, and items the caller
    // did not name are switched off. With 4 values for two channels of six items, entry 7 is item
    // 1 and takes values[1], while entry 4 gets 0.
    entries[i].fValue = i < count ? values[i] : item < count ? values[item] : 0;
  }
  SetDetails(*slot, t, entries);
}
