// SPDX-License-Identifier: GPL-3.0-or-later
// The effect the sound chip's enhancement stage applies to what goes out.
//
// The chip model (platform/ports) sets it when the program writes the
// chip's effect registers; the effect stage (effect_stage.h) reads it for
// every block it processes. Kind and level travel in one atomic word, so the
// stage never sees the kind of one setting with the level of another.
//
// Thread: any. Set and Get are lock-free and never block; a change is heard
// from the next block, faded in over a few milliseconds.
#pragma once

#include <atomic>
#include <cstdint>

enum class EffectKind : std::uint8_t {
  None,      // no stage: the sound passes untouched
  Surround,  // crossfeed with delay and head-shadow filtering
  Wide3D,    // widening: the side signal raised by strength
  KSound,    // bass and presence enhancement by level
  Count
};

// Level 0 is bypass for every kind; 1 minimum, 2 medium, 3 maximum, and for
// Surround and Wide3D a fourth, strongest level. A level the kind does not
// have also bypasses.
struct EffectSetting {
  EffectKind kind = EffectKind::None;
  unsigned level = 0;
};

constexpr unsigned kEffectLevels = 5;  // 0..4

class EffectControl {
 public:
  void Set(EffectSetting setting) {
    const std::uint32_t word = static_cast<std::uint32_t>(setting.kind) << 8 | (setting.level & 0xFFu);
    word_.store(word, std::memory_order_release);
  }
  EffectSetting Get() const {
    const std::uint32_t word = word_.load(std::memory_order_acquire);
    return {static_cast<EffectKind>(word >> 8), word & 0xFFu};
  }

 private:
  std::atomic<std::uint32_t> word_{0};
  static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
};

// The process's one control: the chip model sets it, the engine's stage reads it.
EffectControl& SharedEffectControl();
