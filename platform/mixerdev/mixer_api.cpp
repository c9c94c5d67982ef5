// SPDX-License-Identifier: GPL-3.0-or-later
// The free functions of mixer.h, each forwarding to the installed MixerApi.
#include "platform/mixerdev/mixer.h"

#include "platform/mixerdev/device_mixer_api.h"

namespace {

// Passes each mixer call straight through to one MixerApi object, looked up anew every time, so a
// swap takes effect from the next call on. Null here stands for the real devices, so nothing has
// to be set up first. The pointer is plain, unlocked state and relies on every call coming from
// the UI thread.
MixerApi* installed = nullptr;

MixerApi& Current() { return installed != nullptr ? *installed : DeviceMixerApi(); }

}  // namespace

MixerApi* SetMixerApi(MixerApi* api) {
  // Taken through Current() and not from the raw pointer, so the caller gets a real object even
  // when none was installed. Passing that result back later installs the real devices by address,
  // which acts the same as null.
  MixerApi* previous = &Current();
  installed = api;
  return previous;
}

unsigned mixerGetNumDevs() { return Current().GetNumDevs(); }

MmResult mixerGetID(MixerObject object, std::uint32_t* id, std::uint32_t flags) {
  return Current().GetId(object, id, flags);
}

MmResult mixerOpen(MixerHandle* handle, std::uint32_t id, WindowHandle callbackWindow, std::uintptr_t instance,
                   std::uint32_t flags) {
  return Current().Open(handle, id, callbackWindow, instance, flags);
}

MmResult mixerClose(MixerHandle handle) { return Current().Close(handle); }

MmResult mixerGetLineInfo(MixerObject object, MixerLine* line, std::uint32_t flags) {
  return Current().GetLineInfo(object, line, flags);
}

MmResult mixerGetLineControls(MixerObject object, MixerLineControls* controls, std::uint32_t flags) {
  return Current().GetLineControls(object, controls, flags);
}

MmResult mixerGetControlDetails(MixerObject object, MixerControlDetails* details, std::uint32_t flags) {
  return Current().GetControlDetails(object, details, flags);
}

MmResult mixerSetControlDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags) {
  return Current().SetControlDetails(object, details, flags);
}

void MixerPoll() { Current().Poll(); }

std::string MixerBackendError() { return Current().BackendError(); }

std::string MixerDeviceDescription() { return Current().DeviceDescription(); }

void MixerReloadChoice() { Current().ReloadChoice(); }
