// SPDX-License-Identifier: GPL-3.0-or-later
// Sections: the device front's records; objects and flags; open and close;
// queries; notices and polling.
#include "platform/mixerdev/device_mixer_api.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/messages.h"
#include "platform/core/post.h"
#include "platform/mixerdev/mixer_factory.h"
#include "platform/mixerdev/mixer_queries.h"

namespace {

// A handle is a token, never an address: a closed handle stays invalid even
// when a later open is given the memory its record had.
struct OpenHandle {
  std::uintptr_t token;
  std::size_t device;
  WindowHandle window;  // null: no notices
  std::uintptr_t instance;
};

// The pointer type only carries the number out and back; nothing here may dereference it.
MixerHandle HandleOf(std::uintptr_t token) { return reinterpret_cast<MixerHandle>(token); }
std::uintptr_t TokenOf(MixerHandle handle) { return reinterpret_cast<std::uintptr_t>(handle); }

// Queries take one path: the flags are checked, Resolve turns a handle or index into a device
// index, Driver makes sure that device is active, and the shared query functions do the rest.
// Notices from sets, polls, reloads and the drivers' own threads all end in Announce. Device
// indexes are positions in drivers_, which is filled once, so they stay valid.
class DeviceFront final : public MixerApi {
 public:
  unsigned GetNumDevs() override { return static_cast<unsigned>(Devices().size()); }

  MmResult GetId(MixerObject object, std::uint32_t* id, std::uint32_t flags) override {
    if (flags & ~MIXER_OBJECTF_TYPEMASK) return MMSYSERR_INVALFLAG;
    std::size_t device = 0;
    if (MmResult e = Resolve(object, flags, &device); e != MMSYSERR_NOERROR) return e;
    if (id == nullptr) return MMSYSERR_INVALPARAM;
    *id = static_cast<std::uint32_t>(device);
    return MMSYSERR_NOERROR;
  }

  MmResult Open(MixerHandle* handle, std::uint32_t id, WindowHandle callbackWindow, std::uintptr_t instance,
                std::uint32_t flags) override {
    if (flags & ~(CALLBACK_TYPEMASK | MIXER_OBJECTF_TYPEMASK)) return MMSYSERR_INVALFLAG;
    const std::uint32_t object = flags & MIXER_OBJECTF_TYPEMASK;
    // MIXER_OBJECTF_HMIXER is refused here, because id is read as an index and never as a handle.
    if (object != 0 && object != MIXER_OBJECTF_MIXER) return MMSYSERR_INVALFLAG;
    const std::uint32_t callback = flags & CALLBACK_TYPEMASK;
    if (callback != CALLBACK_NULL && callback != CALLBACK_WINDOW) return MMSYSERR_INVALFLAG;
    if (handle == nullptr) return MMSYSERR_INVALPARAM;
    if (callback == CALLBACK_WINDOW && callbackWindow == nullptr) return MMSYSERR_INVALPARAM;
    if (id >= Devices().size()) return MMSYSERR_BADDEVICEID;
    try {
      handles_.reserve(handles_.size() + 1);
    } catch (const std::bad_alloc&) {
      return MMSYSERR_NOMEM;
    }
    // A device that nobody holds open may have been changed while it was
    // closed, so its first open reads the stored state afresh.
    if (OpenCount(id) == 0) Activate(id);
    // Tokens only go up, which is what keeps a closed handle from matching a later one. The first
    // handed out is 0x10010, since the step comes before the use.
    nextToken_ += kTokenStride;
    {
      std::lock_guard lock(handlesMutex_);
      handles_.push_back({nextToken_, id, callback == CALLBACK_WINDOW ? callbackWindow : nullptr, instance});
    }
    *handle = HandleOf(nextToken_);
    return MMSYSERR_NOERROR;
  }

  MmResult Close(MixerHandle handle) override {
    auto it = FindHandle(TokenOf(handle));
    if (it == handles_.end()) return MMSYSERR_INVALHANDLE;
    // Copied out because the erase below invalidates the iterator.
    const std::size_t device = it->device;
    {
      std::lock_guard lock(handlesMutex_);
      handles_.erase(it);
    }
    // Counted after the erase, so 0 means this was the last handle. The lock is already released:
    // Announce takes the same non-recursive mutex, so a driver that gave a notice during
    // Deactivate would otherwise hang.
    if (OpenCount(device) == 0) {
      Devices()[device]->Deactivate();
      // From here Poll passes the device over, and the next open or query by index activates it
      // again.
      active_[device] = false;
    }
    return MMSYSERR_NOERROR;
  }

  MmResult GetLineInfo(MixerObject object, MixerLine* line, std::uint32_t flags) override {
    std::size_t device = 0;
    if (MmResult e = ResolveQuery(object, flags, MIXER_GETLINEINFOF_QUERYMASK, &device); e != MMSYSERR_NOERROR) {
      return e;
    }
    return QueryLineInfo(Driver(device), line, flags & MIXER_GETLINEINFOF_QUERYMASK);
  }

  MmResult GetLineControls(MixerObject object, MixerLineControls* controls, std::uint32_t flags) override {
    std::size_t device = 0;
    if (MmResult e = ResolveQuery(object, flags, MIXER_GETLINECONTROLSF_QUERYMASK, &device); e != MMSYSERR_NOERROR) {
      return e;
    }
    return QueryLineControls(Driver(device), controls, flags & MIXER_GETLINECONTROLSF_QUERYMASK);
  }

  MmResult GetControlDetails(MixerObject object, MixerControlDetails* details, std::uint32_t flags) override {
    std::size_t device = 0;
    if (MmResult e = ResolveQuery(object, flags, MIXER_GETCONTROLDETAILSF_QUERYMASK, &device); e != MMSYSERR_NOERROR) {
      return e;
    }
    return QueryControlDetails(Driver(device), details, flags & MIXER_GETCONTROLDETAILSF_QUERYMASK);
  }

  MmResult SetControlDetails(MixerObject object, const MixerControlDetails* details, std::uint32_t flags) override {
    std::size_t device = 0;
    if (MmResult e = ResolveQuery(object, flags, MIXER_SETCONTROLDETAILSF_QUERYMASK, &device); e != MMSYSERR_NOERROR) {
      return e;
    }
    std::uint32_t changed = 0;
    MmResult result =
        ApplyControlDetails(Driver(device), details, flags & MIXER_SETCONTROLDETAILSF_QUERYMASK, &changed);
    // A changed of 0 means that no value moved, so nothing is posted. The handle that made the
    // change is told too, as Announce leaves out only handles without a window and those of other
    // devices.
    if (result == MMSYSERR_NOERROR && changed != 0) Announce(device, changed);
    return result;
  }

  void Poll() override {
    std::vector<std::uint32_t> changed;
    for (std::size_t device = 0; device < Devices().size(); ++device) {
      // Devices() in the loop condition has already sized active_. An inactive device can wait, as
      // its state is read when it is activated.
      if (!active_[device]) continue;
      // The list is shared by all devices in the loop; left uncleared, one device's controls could
      // be announced again under the next.
      changed.clear();
      Devices()[device]->Poll(changed);
      for (std::uint32_t control : changed) Announce(device, control);
    }
  }

  std::string BackendError() override {
    // Called for its effect: the error text is filled in when the backends are made.
    Devices();
    return backendError_;
  }

  void ReloadChoice() override {
    std::vector<std::unique_ptr<MixerDriver>>& devices = Devices();
    // Without a device nothing can take the system mixer, and back() on an empty vector is
    // undefined.
    if (devices.empty()) return;
    std::string report;
    std::unique_ptr<SystemMixer> system = OpenSystemMixer(ReadMixerChoice(), report);
    std::vector<std::uint32_t> changed;
    devices.back()->SetSystem(std::move(system), changed);
    for (std::uint32_t control : changed) Announce(devices.size() - 1, control);
  }

  std::string DeviceDescription() override {
    if (Devices().empty()) return "none";
    const std::string system = Devices().back()->SystemName();
    return system.empty() ? "software" : system;
  }

 private:
  // ---- objects and flags ----------------------------------------------------

  std::vector<std::unique_ptr<MixerDriver>>& Devices() {
    // A flag and not drivers_.empty(): when no backend could be made the list stays empty, and
    // testing that would try them all again on every call.
    if (!made_) {
      MixerBackends backends = CreateMixerBackends();
      drivers_ = std::move(backends.drivers);
      backendError_ = std::move(backends.error);
      active_.assign(drivers_.size(), false);
      for (std::size_t device = 0; device < drivers_.size(); ++device) {
        // A system mixer's changes come in on its own thread and are told from there.
        drivers_[device]->SetNotify([this, device](std::uint32_t control) { Announce(device, control); });
      }
      made_ = true;
    }
    return drivers_;
  }

  std::vector<OpenHandle>::iterator FindHandle(std::uintptr_t token) {
    // 0 is what a null handle converts to; tokens start above it.
    if (token == 0) return handles_.end();
    return std::find_if(handles_.begin(), handles_.end(), [&](const OpenHandle& h) { return h.token == token; });
  }

  MmResult Resolve(MixerObject object, std::uint32_t flags, std::size_t* device) {
    switch (flags & MIXER_OBJECTF_TYPEMASK) {
      case MIXER_OBJECTF_MIXER:
        // An index of -1 arrives as the largest uintptr_t and fails here, as does any index when
        // there are no devices.
        if (object.value >= Devices().size()) return MMSYSERR_BADDEVICEID;
        *device = static_cast<std::size_t>(object.value);
        return MMSYSERR_NOERROR;
      case MIXER_OBJECTF_HMIXER: {
        auto it = FindHandle(object.value);
        if (it == handles_.end()) return MMSYSERR_INVALHANDLE;
        *device = it->device;
        return MMSYSERR_NOERROR;
      }
      default:
        return MMSYSERR_INVALFLAG;
    }
  }

  MmResult ResolveQuery(MixerObject object, std::uint32_t flags, std::uint32_t queryMask, std::size_t* device) {
    if (flags & ~(MIXER_OBJECTF_TYPEMASK | queryMask)) return MMSYSERR_INVALFLAG;
    return Resolve(object, flags, device);
  }

  // A device asked by index while nobody holds it open is read first, so
  // that it answers with its stored state.
  MixerDriver& Driver(std::size_t device) {
    // Resolve has run before this, so active_ is already sized. A device activated here stays
    // active with no handle on it, so Poll covers it until a later open and close ends that.
    if (!active_[device]) Activate(device);
    return *Devices()[device];
  }

  void Activate(std::size_t device) {
    Devices()[device]->Activate();
    active_[device] = true;
  }

  std::size_t OpenCount(std::size_t device) const {
    return static_cast<std::size_t>(
        std::count_if(handles_.begin(), handles_.end(), [&](const OpenHandle& h) { return h.device == device; }));
  }

  // ---- notices --------------------------------------------------------------

  // Any thread: a system mixer tells its changes from its own.
  void Announce(std::size_t device, std::uint32_t control) {
    // Held while posting, so PostToWindow must only queue the message: a window procedure run from
    // here that opened or closed a handle would lock this mutex a second time.
    std::lock_guard lock(handlesMutex_);
    for (const OpenHandle& h : handles_) {
      if (h.device == device && h.window != nullptr) {
        PostToWindow(h.window, MM_MIXM_CONTROL_CHANGE, static_cast<WParam>(h.token), static_cast<LParam>(control));
      }
    }
  }

  bool made_ = false;
  std::vector<std::unique_ptr<MixerDriver>> drivers_;
  std::vector<bool> active_;
  std::string backendError_;
  // Aligned like a pointer, so that a token looks like the handle it stands for.
  static constexpr std::uintptr_t kTokenStride = 16;
  std::uintptr_t nextToken_ = 0x10000;
  std::vector<OpenHandle> handles_;  // changed on the UI thread under handlesMutex_, read there without it
  std::mutex handlesMutex_;
};

}  // namespace

// Built on the first call; that alone makes no driver, which waits for the first call that needs
// Devices().
MixerApi& DeviceMixerApi() {
  static DeviceFront front;
  return front;
}
