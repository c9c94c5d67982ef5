// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/mixer/fake_mixer.h"

#include <algorithm>
#include <cstring>

namespace {

// Answers the mixer calls from the tables in lines and controls, and keeps a record of what was
// asked. A caller gets a device identifier, opens it for a handle, finds a line by component type,
// then a control by line and type, and finally moves values by control id. Line, control and value
// calls first check the handle, then the sizes and flags of the request. Values lie in one flat
// list per control, channel after channel, and a control without items counts as one entry per
// channel.
std::uint32_t Stride(const FakeControl& c) { return std::max<std::uint32_t>(c.items, 1); }

}  // namespace

FakeMixer::FakeMixer() { previous_ = SetMixerApi(this); }

// Puts back what SetMixerApi returned on construction, so nested fakes must go in reverse order of
// creation. If that was this very object, null is installed instead, so that no pointer to it
// outlives it.
FakeMixer::~FakeMixer() { SetMixerApi(previous_ == this ? nullptr : previous_); }

void FakeMixer::BuildStandardCard(bool withMux, bool withMixerList) {
  lines = {
      {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, 100, 2},  {MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER, 101, 2},
      {MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, 102, 2},   {MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, 103, 2},
      {MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY, 104, 2}, {MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE, 105, 1},
      {MIXERLINE_COMPONENTTYPE_DST_WAVEIN, 107, 2},
  };
  controls.clear();
  for (std::uint32_t k = 0; k < 6; ++k) {
    const std::uint32_t channels = k == 5 ? 1 : 2;
    controls.push_back({100 + k, MIXERCONTROL_CONTROLTYPE_VOLUME, 2 * k + 1, 0, 65535, 0,
                        std::vector<std::uint32_t>(channels, 32768)});
    controls.push_back(
        {100 + k, MIXERCONTROL_CONTROLTYPE_MUTE, 2 * k + 2, 0, 1, 0, std::vector<std::uint32_t>(channels, 0)});
  }
  if (withMux) {
    // Eight values are two channels of four items; here the second item is chosen in both
    // channels.
    controls.push_back({107, MIXERCONTROL_CONTROLTYPE_MUX, 13, 0, 1, 4, {0, 1, 0, 0, 0, 1, 0, 0}});
  }
  if (withMixerList) {
    controls.push_back({107, MIXERCONTROL_CONTROLTYPE_MIXER, 14, 0, 1, 4, {1, 0, 1, 0, 1, 0, 1, 0}});
  }
}

// The pointer goes into the controls vector, so adding controls or building the card again
// invalidates it.
FakeControl* FakeMixer::Control(std::uint32_t id) {
  for (FakeControl& c : controls) {
    if (c.id == id) {
      return &c;
    }
  }
  return nullptr;
}

// Bypasses transfers, so the change does not show up in Writes. An unknown id is ignored, and a
// list of the wrong length is cut or padded with zeros at the next accepted transfer.
void FakeMixer::SetValues(std::uint32_t id, std::vector<std::uint32_t> values) {
  if (FakeControl* c = Control(id)) {
    c->values = std::move(values);
  }
}

// Keeps the order of the calls and includes writes refused for a value above the maximum, since
// those are recorded too.
std::vector<FakeTransfer> FakeMixer::Writes(std::uint32_t controlId) const {
  std::vector<FakeTransfer> writes;
  for (const FakeTransfer& t : transfers) {
    if (t.set && t.controlId == controlId) {
      writes.push_back(t);
    }
  }
  return writes;
}

MmResult FakeMixer::GetId(MixerObject object, std::uint32_t* id, std::uint32_t flags) {
  // Recorded before the checks, so refused queries are listed as well. Identifiers are 100 plus
  // the index: device 0 answers 100, which tells an identifier from an index in openedId.
  idQueries.push_back(static_cast<std::uint32_t>(object.value));
  if ((flags & MIXER_OBJECTF_TYPEMASK) != MIXER_OBJECTF_MIXER) {
    return MMSYSERR_INVALFLAG;
  }
  if (object.value >= deviceCount) {
    return MMSYSERR_BADDEVICEID;
  }
  *id = 100 + static_cast<std::uint32_t>(object.value);
  return MMSYSERR_NOERROR;
}

MmResult FakeMixer::Open(MixerHandle* handle, std::uint32_t id, WindowHandle window, std::uintptr_t,
                         std::uint32_t flags) {
  // The arguments are noted before openResult is looked at, so an open made to fail still counts,
  // but it leaves the handle unwritten.
  ++opens;
  openedId = id;
  callbackWindow = window;
  openFlags = flags;
  if (openResult != MMSYSERR_NOERROR) {
    return openResult;
  }
  *handle = reinterpret_cast<MixerHandle>(&handleToken_);
  return MMSYSERR_NOERROR;
}

MmResult FakeMixer::Close(MixerHandle handle) {
  ++closes;
  return handle == reinterpret_cast<MixerHandle>(&handleToken_) ? MMSYSERR_NOERROR : MMSYSERR_INVALHANDLE;
}

// The handle is the address of handleToken_, which makes it unique to this fake. Only that address
// is compared, and only under the HMIXER flag; opens and closes play no part.
bool FakeMixer::IsOpenHandle(MixerObject object, std::uint32_t flags) const {
  return (flags & MIXER_OBJECTF_TYPEMASK) == MIXER_OBJECTF_HMIXER &&
         object.value == reinterpret_cast<std::uintptr_t>(&handleToken_);
}

const FakeLine* FakeMixer::LineOfControl(const FakeControl& control) const {
  for (const FakeLine& l : lines) {
    if (l.lineId == control.lineId) {
      return &l;
    }
  }
  return nullptr;
}

MmResult FakeMixer::GetLineInfo(MixerObject object, MixerLine* line, std::uint32_t flags) {
  if (!IsOpenHandle(object, flags)) {
    return MMSYSERR_INVALHANDLE;
  }
  if ((flags & MIXER_GETLINEINFOF_QUERYMASK) != MIXER_GETLINEINFOF_COMPONENTTYPE ||
      line->cbStruct != sizeof(MixerLine)) {
    return MMSYSERR_INVALPARAM;
  }
  for (const FakeLine& l : lines) {
    if (l.componentType == line->dwComponentType) {
      line->dwLineID = l.lineId;
      line->cChannels = l.channels;
      line->cControls = static_cast<std::uint32_t>(
          std::count_if(controls.begin(), controls.end(), [&](const FakeControl& c) { return c.lineId == l.lineId; }));
      return MMSYSERR_NOERROR;
    }
  }
  return MIXERR_INVALLINE;
}

MmResult FakeMixer::GetLineControls(MixerObject object, MixerLineControls* query, std::uint32_t flags) {
  if (!IsOpenHandle(object, flags)) {
    return MMSYSERR_INVALHANDLE;
  }
  if ((flags & MIXER_GETLINECONTROLSF_QUERYMASK) != MIXER_GETLINECONTROLSF_ONEBYTYPE ||
      query->cbStruct != sizeof(MixerLineControls) || query->cbmxctrl != sizeof(MixerControl) ||
      query->cControls != 1 || query->pamxctrl == nullptr) {
    return MMSYSERR_INVALPARAM;
  }
  // Noted before the search, so types the line does not have are listed too.
  controlTypesAsked.push_back(query->dwControlType);
  for (const FakeControl& c : controls) {
    if (c.lineId == query->dwLineID && c.type == query->dwControlType) {
      MixerControl out{};
      out.cbStruct = sizeof(MixerControl);
      out.dwControlID = c.id;
      out.dwControlType = c.type;
      out.fdwControl = c.items > 0 ? MIXERCONTROL_CONTROLF_MULTIPLE : 0;
      out.cMultipleItems = c.items;
      std::strcpy(out.szShortName, "fake");
      std::strcpy(out.szName, "fake control");
      out.Bounds = {c.minimum, c.maximum};
      *query->pamxctrl = out;
      query->dwControlID = c.id;
      return MMSYSERR_NOERROR;
    }
  }
  return MIXERR_INVALCONTROL;
}

// Shared gate for reads and writes. On success it sets the control pointer and guarantees that
// values holds channels times stride entries, which the copying in both callers relies on.
MmResult FakeMixer::CheckDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags,
                                 FakeControl** control) {
  if (!IsOpenHandle(object, flags)) {
    return MMSYSERR_INVALHANDLE;
  }
  if ((flags & MIXER_GETCONTROLDETAILSF_QUERYMASK) != MIXER_GETCONTROLDETAILSF_VALUE ||
      details->cbStruct != sizeof(MixerControlDetails) || details->cbDetails != 4 || details->paDetails == nullptr) {
    return MMSYSERR_INVALPARAM;
  }
  *control = Control(details->dwControlID);
  if (*control == nullptr) {
    return MIXERR_INVALCONTROL;
  }
  const FakeLine* line = LineOfControl(**control);
  const std::uint32_t channels = line != nullptr ? line->channels : 1;
  // A caller may pass one channel or exactly the line's count, and the item count must match the
  // control's, 0 for a plain one.
  if ((details->cChannels != 1 && details->cChannels != channels) || details->cMultipleItems != (*control)->items) {
    return MMSYSERR_INVALPARAM;
  }
  (*control)->values.resize(channels * Stride(**control));
  return MMSYSERR_NOERROR;
}

MmResult FakeMixer::GetControlDetails(MixerObject object, MixerControlDetails* details, std::uint32_t flags) {
  FakeControl* control = nullptr;
  if (MmResult r = CheckDetails(object, details, flags, &control); r != MMSYSERR_NOERROR) {
    return r;
  }
  // With one channel given, only the first channel's entries are read: four values for a four-item
  // list on a stereo line.
  const std::uint32_t entries = details->cChannels * Stride(*control);
  auto* out = static_cast<std::uint32_t*>(details->paDetails);
  std::copy_n(control->values.begin(), entries, out);
  transfers.push_back({false, control->id, details->cChannels, details->cMultipleItems,
                       std::vector<std::uint32_t>(out, out + entries)});
  return MMSYSERR_NOERROR;
}

MmResult FakeMixer::SetControlDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags) {
  FakeControl* control = nullptr;
  if (MmResult r = CheckDetails(object, details, flags, &control); r != MMSYSERR_NOERROR) {
    return r;
  }
  const std::uint32_t stride = Stride(*control);
  const std::uint32_t entries = details->cChannels * stride;
  const auto* in = static_cast<const std::uint32_t*>(details->paDetails);
  // Recorded ahead of the range check, so a test can see a refused value too.
  transfers.push_back(
      {true, control->id, details->cChannels, details->cMultipleItems, std::vector<std::uint32_t>(in, in + entries)});
  // One value above the maximum refuses the whole transfer before any entry changes.
  if (std::any_of(in, in + entries, [&](std::uint32_t v) { return v > control->maximum; })) {
    return MIXERR_INVALVALUE;
  }
  // One channel given sets every channel, as a card does.
  for (std::size_t i = 0; i < control->values.size(); ++i) {
    // The remainder repeats the given items for each channel: one channel of {0, 0, 1, 0} with
    // stride 4 stores {0, 0, 1, 0, 0, 0, 1, 0} on a stereo line.
    control->values[i] = in[details->cChannels == 1 ? i % stride : i];
  }
  return MMSYSERR_NOERROR;
}
