// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer devices: lines by component type, controls by type, control values
// read and written, change notices to a window.
//
// The device behind these calls is picked once, at the first call, by the
// backend factory; today that is the built-in software mixer (README.md in
// this folder): its levels and mutes scale what the audio engine plays and
// records, and its state is kept in mixer.ini in the configuration directory.
//
// Notices. A handle opened with CALLBACK_WINDOW receives, for every control
// whose value changes through any handle (or through another process writing
// mixer.ini, noticed by MixerPoll), MM_MIXM_CONTROL_CHANGE with wParam = that
// handle and lParam = the control identifier, posted with PostToWindow. A set
// that leaves every value as it was posts nothing.
//
// Thread: the UI thread calls every function here; none of them blocks on
// anything but the small mixer.ini. Records are the caller's (mixer_records.h);
// a handle is an opaque token of this module, valid from mixerOpen until
// mixerClose and never again after. No call
// throws; a failing call leaves the caller's records as they were, except
// where its comment says otherwise.
#pragma once

#include <concepts>
#include <cstdint>
#include <string>

#include "platform/core/types.h"
#include "platform/mixerdev/mixer_records.h"

struct MixerHandleObject;
using MixerHandle = MixerHandleObject*;

// The first argument of the query calls: a handle or a device index; the flag
// MIXER_OBJECTF_HMIXER or MIXER_OBJECTF_MIXER says which.
struct MixerObject {
  MixerObject(MixerHandle handle) : value(reinterpret_cast<std::uintptr_t>(handle)) {}
  template <std::integral Index>
  MixerObject(Index index) : value(static_cast<std::uintptr_t>(index)) {}
  std::uintptr_t value;
};

// How many mixer devices there are (0 when no backend could be made).
unsigned mixerGetNumDevs();

// The device identifier of a device index or of an open handle.
MmResult mixerGetID(MixerObject object, std::uint32_t* id, std::uint32_t flags);

// Opens device `id` (flags: CALLBACK_NULL or CALLBACK_WINDOW, optionally
// MIXER_OBJECTF_MIXER). CALLBACK_WINDOW needs a window. `instance` is kept for
// the caller and not used. The first open of a device reads its stored state
// and its settings; a device may be opened several times.
MmResult mixerOpen(MixerHandle* handle, std::uint32_t id, WindowHandle callbackWindow, std::uintptr_t instance,
                   std::uint32_t flags);

// Closes the handle; it is invalid afterwards. The device keeps its values.
MmResult mixerClose(MixerHandle handle);

// Fills the line record by the query in flags (MIXER_GETLINEINFOF_*).
MmResult mixerGetLineInfo(MixerObject object, MixerLine* line, std::uint32_t flags);

// Fills the control records by the query in flags (MIXER_GETLINECONTROLSF_*).
MmResult mixerGetLineControls(MixerObject object, MixerLineControls* controls, std::uint32_t flags);

// Reads a control's values or, with LISTTEXT, a list's item names.
MmResult mixerGetControlDetails(MixerObject object, MixerControlDetails* details, std::uint32_t flags);

// Writes a control's values. Values are checked first: a fader value above its
// maximum, or a multiplexer with other than one item set, changes nothing and
// gives MIXERR_INVALVALUE. A change is stored and announced before returning.
MmResult mixerSetControlDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags);

// Notices changes other processes made to the stored state: cheap when nothing
// changed (one stat of mixer.ini); otherwise reads it and posts a notice for
// each control whose value differs. Meant for the program's 200 ms timer.
void MixerPoll();

// A fixed English text for a result code ("unknown mixer error" for others).
const char* MixerErrorText(MmResult result);

// Empty when a backend was made; otherwise names each backend tried and why it
// failed (for the program's message when mixerGetNumDevs() is 0).
std::string MixerBackendError();

// What the mixer device stands on: "server <sink> / <source>", "card <name>"
// or "software", followed by what a system mixer lacked, for reports and the
// Devices dialog.
std::string MixerDeviceDescription();

// Reads [Devices] Mixer of jov.ini again and puts the system mixer it chooses
// behind the mixer device at once; open handles are told of every control
// whose value may have changed.
void MixerReloadChoice();

// The seam for tests of the system logic: every function above forwards to the
// installed MixerApi. SetMixerApi installs one and returns the previous one;
// nullptr puts the real devices back. The installed object stays the caller's.
class MixerApi {
 public:
  virtual ~MixerApi() = default;
  virtual unsigned GetNumDevs() = 0;
  virtual MmResult GetId(MixerObject object, std::uint32_t* id, std::uint32_t flags) = 0;
  virtual MmResult Open(MixerHandle* handle, std::uint32_t id, WindowHandle callbackWindow, std::uintptr_t instance,
                        std::uint32_t flags) = 0;
  virtual MmResult Close(MixerHandle handle) = 0;
  virtual MmResult GetLineInfo(MixerObject object, MixerLine* line, std::uint32_t flags) = 0;
  virtual MmResult GetLineControls(MixerObject object, MixerLineControls* controls, std::uint32_t flags) = 0;
  virtual MmResult GetControlDetails(MixerObject object, MixerControlDetails* details, std::uint32_t flags) = 0;
  virtual MmResult SetControlDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags) = 0;
  virtual void Poll() = 0;
  virtual std::string BackendError() = 0;
  virtual std::string DeviceDescription() { return "software"; }
  virtual void ReloadChoice() {}
};

MixerApi* SetMixerApi(MixerApi* api);
