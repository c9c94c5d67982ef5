// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the mixer and finding the thirteen controls of the map.
#include "mixer/mixer_device.h"

#include <cstdlib>
#include <iterator>

#include "mixer/mixer_levels.h"
#include "mixer/mixer_state.h"
#include "rack/rack_state.h"

namespace {

// The line each channel's volume and mute are looked up on, in channel order.
const std::uint32_t kChannelLineTypes[] = {
    MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,  MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
    MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,   MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC,
    MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,
};
static_assert(std::size(kChannelLineTypes) == kChannelCount);

// A line the card does not have leaves its slots zero-filled: asking for
// controls by a line identifier that was never filled in could find another
// line's control and tie the channel to it.
bool FindLine(std::uint32_t componentType, MixerLine* line) {
  *line = MixerLine{};
  line->cbStruct = sizeof(MixerLine);
  line->dwComponentType = componentType;
  return mixerGetLineInfo(Mixer.device.handle, line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) ==
         MMSYSERR_NOERROR;
}

MmResult FindControl(const MixerLine& line, std::uint32_t controlType, MixerControlSlot* slot) {
  MixerLineControls query{};
  query.cbStruct = sizeof(MixerLineControls);
  query.dwLineID = line.dwLineID;
  query.dwControlType = controlType;
  query.cControls = 1;
  query.cbmxctrl = sizeof(MixerControl);
  query.pamxctrl = &slot->control;
  const MmResult result =
      mixerGetLineControls(Mixer.device.handle, &query, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE);
  slot->channelCount = line.cChannels;
  return result;
}

void MapChannelControls() {
  for (int k = 0; k < kChannelCount; ++k) {
    MixerLine line;
    if (!FindLine(kChannelLineTypes[k], &line)) {
      continue;
    }
    FindControl(line, MIXERCONTROL_CONTROLTYPE_VOLUME, &Mixer.device.controlTable[2 * k]);
    FindControl(line, MIXERCONTROL_CONTROLTYPE_MUTE, &Mixer.device.controlTable[2 * k + 1]);
  }
}

void MapRecordSources() {
  MixerLine line;
  if (!FindLine(MIXERLINE_COMPONENTTYPE_DST_WAVEIN, &line)) {
    return;
  }
  MixerControlSlot& slot = Mixer.device.controlTable[kRecordSourceSlot];
  if (FindControl(line, MIXERCONTROL_CONTROLTYPE_MUX, &slot) != MMSYSERR_NOERROR) {
    FindControl(line, MIXERCONTROL_CONTROLTYPE_MIXER, &slot);
  }
  if (slot.control.dwControlType == MIXERCONTROL_CONTROLTYPE_MUX) {
    Rack.RecordSourceKind = kRecordSourceMux;
  } else if (slot.control.dwControlType == MIXERCONTROL_CONTROLTYPE_MIXER) {
    Rack.RecordSourceKind = kRecordSourceList;
  }
}

}  // namespace

int OpenMixer() {
  // The panel starts from its start values at every start, also when the
  // rack is started again within one process.
  ResetMixer();
  Rack.RecordSourceKind = kNoRecordSources;

  const unsigned count = mixerGetNumDevs();
  if (count == 0) {
    return 0;
  }
  // Without the identifier of the last device there is no device to open.
  if (mixerGetID(count - 1, &Mixer.device.deviceId, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) {
    return 0;
  }
  if (mixerOpen(&Mixer.device.handle, Mixer.device.deviceId, Rack.mainWindow, 0, CALLBACK_WINDOW) != MMSYSERR_NOERROR) {
    Mixer.device.handle = nullptr;
    return 0;
  }
  Mixer.device.controlTable = static_cast<MixerControlSlot*>(std::calloc(kControlSlotCount, sizeof(MixerControlSlot)));
  if (Mixer.device.controlTable == nullptr) {
    return 0;
  }
  MapChannelControls();
  MapRecordSources();
  for (int k = 0; k < kChannelCount; ++k) {
    Mixer.channels[k].volumeSlot = static_cast<std::uint32_t>(2 * k);
    Mixer.channels[k].muteSlot = static_cast<std::uint32_t>(2 * k + 1);
  }
  LoadChannelRanges();
  return 1;
}

void CloseMixer() {
  if (Mixer.device.handle != nullptr) {
    mixerClose(Mixer.device.handle);
    Mixer.device.handle = nullptr;
  }
  if (Mixer.device.controlTable != nullptr) {
    std::free(Mixer.device.controlTable);
    Mixer.device.controlTable = nullptr;
  }
}

void LoadChannelRanges() {
  if (Mixer.device.controlTable == nullptr) {
    return;
  }
  for (int k = 0; k < kChannelCount; ++k) {
    MixerChannel& ch = Mixer.channels[k];
    const MixerControlSlot& volume = Mixer.device.controlTable[ch.volumeSlot];
    ch.channelCount = PanelChannelCount(volume.channelCount);
    ch.maxLeft = ch.maxRight = volume.control.Bounds.dwMaximum;
    ch.minLeft = ch.minRight = volume.control.Bounds.dwMinimum;
    ch.stepLeft = LevelStep(ch.minLeft, ch.maxLeft, ch.stepCount);
    ch.stepRight = LevelStep(ch.minRight, ch.maxRight, ch.stepCount);
    ReadChannelMute(k);
    ReadChannelLevels(k);
  }
}

ChannelControl FindChannelByControl(std::uint32_t controlId) {
  // Identifiers are never 0, so a zero-filled slot of a missing control matches nothing.
  if (controlId == 0 || Mixer.device.controlTable == nullptr) {
    return {-1, ControlMatch::None};
  }
  for (int k = 0; k < kChannelCount; ++k) {
    if (Mixer.device.controlTable[Mixer.channels[k].volumeSlot].control.dwControlID == controlId) {
      return {k, ControlMatch::Volume};
    }
    if (Mixer.device.controlTable[Mixer.channels[k].muteSlot].control.dwControlID == controlId) {
      return {k, ControlMatch::Mute};
    }
  }
  return {-1, ControlMatch::None};
}
