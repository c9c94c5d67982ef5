// SPDX-License-Identifier: GPL-3.0-or-later
// What a mixer backend gives the device front (device_mixer_api.cpp): its
// lines and controls as tables, and its values. The front checks every
// caller's argument, so a driver sees only known controls and checked values.
//
// Thread: the UI thread, through the front only. The entries a driver returns
// are its own and live as long as it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class SystemMixer;

// MixerLineEntry::source of a destination line.
inline constexpr std::uint32_t kNoSource = 0xFFFFFFFFu;

// Lines are listed destination by destination, each destination followed by
// its sources in order; that order is the order of lookups by component type.
struct MixerLineEntry {
  std::uint32_t destination;
  std::uint32_t source;
  std::uint32_t lineId;
  std::uint32_t componentType;
  std::uint32_t channels;
  const char* shortName;
  const char* name;
};

// A list control's item i is source i of the list's destination line.
struct MixerControlEntry {
  std::uint32_t lineId;
  std::uint32_t controlId;
  std::uint32_t controlType;
  std::uint32_t flags;
  std::uint32_t items;
  const char* shortName;
  const char* name;
  std::uint32_t minimum;
  std::uint32_t maximum;
  std::uint32_t steps;
};

class MixerDriver {
 public:
  virtual ~MixerDriver() = default;

  // Reads the stored state and settings and brings the engine in line with
  // them; the front calls it when the device goes from unused to used.
  virtual void Activate() = 0;
  // The device is no longer used: what it keeps must be stored now.
  virtual void Deactivate() {}

  virtual std::size_t LineCount() const = 0;
  virtual const MixerLineEntry& Line(std::size_t index) const = 0;
  virtual std::size_t ControlCount() const = 0;
  virtual const MixerControlEntry& Control(std::size_t index) const = 0;
  // Whether the control exists with the settings read at Activate.
  virtual bool HasControl(std::size_t index) const = 0;
  virtual const char* ItemName(std::size_t control, std::uint32_t item) const = 0;

  // values holds one value per channel (one only for a uniform control) per
  // item (one for a control without items), the items of channel 0 first.
  virtual void GetValues(std::size_t control, std::span<std::uint32_t> values) const = 0;
  // The values are within bounds; returns whether anything changed.
  virtual bool SetValues(std::size_t control, std::span<const std::uint32_t> values) = 0;

  // Takes in changes made outside this process; appends the identifiers of the
  // controls whose values changed.
  virtual void Poll(std::vector<std::uint32_t>& changedControls) = 0;

  // Where a driver whose controls change outside the program on another
  // thread (a sound server's, a card's) tells which control changed, at once,
  // from that thread. Set by the front before the first Activate.
  virtual void SetNotify(std::function<void(std::uint32_t control)>) {}
  // The system mixer behind the driver ("server ...", "card ...") or "".
  virtual std::string SystemName() const { return ""; }
  // Puts another system mixer (or none) behind the driver at once; appends
  // the controls whose values may differ now.
  virtual void SetSystem(std::unique_ptr<SystemMixer>, std::vector<std::uint32_t>& /*changedControls*/) {}
};
