// SPDX-License-Identifier: GPL-3.0-or-later
// A table of live objects behind opaque handles, as the window table keeps
// windows (registry.cpp): a handle is (generation << kIndexBits) | (slot + 1).
// A slot's generation goes up when its object goes, and freed slots are
// reused oldest first, so a handle kept past its object names nothing for as
// long as possible and never the object that now holds its slot, even when
// that object has the old one's address.
//
// Thread: UI thread only.
#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

template <typename Object, typename Handle>
class HandleTable {
 public:
  // The new object's handle.
  Handle Add(Object* object) {
    std::size_t index;
    if (!free_.empty()) {
      index = free_.front();
      free_.pop_front();
    } else {
      index = slots_.size();
      slots_.emplace_back();
    }
    // Running out of slots is a leak of a million objects, not a condition to handle.
    Q_ASSERT(index < kIndexMask);
    Slot& slot = slots_[index];
    slot.object = object;
    return reinterpret_cast<Handle>((slot.generation << kIndexBits) | (index + 1));
  }

  // The object goes; its handle names nothing from now on.
  void Remove(Handle handle) {
    const std::size_t index = IndexOf(handle);
    if (index >= slots_.size() || slots_[index].generation != GenerationOf(handle)) {
      return;
    }
    Slot& slot = slots_[index];
    slot.object = nullptr;
    // A slot whose generations are used up is never handed out again.
    if (++slot.generation <= kLastGeneration) {
      free_.push_back(index);
    }
  }

  // The live object the handle names, or nullptr.
  Object* Find(Handle handle) const {
    const std::size_t index = IndexOf(handle);
    if (index >= slots_.size() || slots_[index].generation != GenerationOf(handle)) {
      return nullptr;
    }
    return slots_[index].object;
  }

  // Every live object, in slot order.
  template <typename Visit>
  bool Any(Visit visit) const {
    for (const Slot& slot : slots_) {
      if (slot.object != nullptr && visit(*slot.object)) {
        return true;
      }
    }
    return false;
  }

 private:
  static constexpr unsigned kIndexBits = 20;  // up to about a million objects at once
  static constexpr std::uintptr_t kIndexMask = (std::uintptr_t{1} << kIndexBits) - 1;
  static constexpr std::uintptr_t kLastGeneration = ~std::uintptr_t{0} >> kIndexBits;

  struct Slot {
    Object* object = nullptr;
    std::uintptr_t generation = 1;
  };

  // A null handle has no slot: its index wraps to the largest value.
  static std::size_t IndexOf(Handle handle) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(handle) & kIndexMask) - 1);
  }
  static std::uintptr_t GenerationOf(Handle handle) { return reinterpret_cast<std::uintptr_t>(handle) >> kIndexBits; }

  std::vector<Slot> slots_;
  std::deque<std::size_t> free_;  // oldest freed first
};
