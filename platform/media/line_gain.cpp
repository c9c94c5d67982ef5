// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/line_gain.h"

#include <atomic>
#include <cstddef>

namespace {

struct AtomicGain {
  std::atomic<float> left{1.0f};
  std::atomic<float> right{1.0f};
};

AtomicGain lineGains[static_cast<std::size_t>(AudioLine::Count)];
AtomicGain masterGain;

// Each side is stored on its own, so a concurrent Load can pair a new left with an old right.
void Store(AtomicGain& target, StereoGain gain) {
  target.left.store(gain.left, std::memory_order_relaxed);
  target.right.store(gain.right, std::memory_order_relaxed);
}

StereoGain Load(const AtomicGain& source) {
  return {source.left.load(std::memory_order_relaxed), source.right.load(std::memory_order_relaxed)};
}

}  // namespace

void SetLineGain(AudioLine line, StereoGain gain) { Store(lineGains[static_cast<std::size_t>(line)], gain); }
StereoGain GetLineGain(AudioLine line) { return Load(lineGains[static_cast<std::size_t>(line)]); }
void SetMasterGain(StereoGain gain) { Store(masterGain, gain); }
StereoGain GetMasterGain() { return Load(masterGain); }
