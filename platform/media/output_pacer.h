// SPDX-License-Identifier: GPL-3.0-or-later
// Paces an output device that is written ahead of what it plays (ALSA's
// ring, a sound server's stream), so that one wake-up a block is enough and
// what is rendered is heard soon after.
//
// A device fed the usual way, a block whenever there is room for one, keeps
// its whole buffer full: the block rendered now is heard only after the
// buffer has played, and a mixer change waits for the next block and then
// for the buffer as well. Here the device is let run down to a small margin
// before each block is rendered and written, so a change made just after a
// block began is heard about one block plus the margin later (33 ms + 10 ms),
// while the thread still wakes once a block (30 a second).
//
// The margin guards against a late wake-up. When the device runs dry, or is
// found nearly dry, the margin grows by kMarginStep (up to the maximum) and
// silence refills it; after kSettleBlocks blocks without trouble it shrinks
// again by one step towards the least margin. A device with a latency of its
// own that never drains (a sound server behind ALSA) has that latency added
// to the margin once it is seen: the pacer never waits for it to drain.
//
// Thread: one, the device's.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

// The device as the pacer sees it; the ALSA backend and tests implement it.
class PacedOutput {
 public:
  using Clock = std::chrono::steady_clock;
  virtual ~PacedOutput() = default;
  // Frames the device holds before the next frame written is heard; negative
  // when it ran dry (it is then ready to start again).
  virtual long Delay() = 0;
  // Writes count stereo frames; false when the device ran dry meanwhile.
  virtual bool Write(const float* frames, std::size_t count) = 0;
  virtual Clock::time_point Now() = 0;
  virtual void SleepUntil(Clock::time_point when) = 0;
};

// Renders the next count stereo frames.
class BlockFill {
 public:
  virtual ~BlockFill() = default;
  virtual void Fill(float* out, std::size_t count) = 0;
};

class OutputPacer {
 public:
  static constexpr std::size_t kBlockFrames = 1470;  // 1/30 s at 44100 Hz
  static constexpr std::size_t kMarginStep = 221;    // 5 ms
  static constexpr std::uint64_t kSettleBlocks = 600;

  struct Settings {
    unsigned rate = 44100;
    std::size_t blockFrames = kBlockFrames;
    std::size_t leastMargin = 441;  // 10 ms
    std::size_t mostMargin = 4410;  // 100 ms
  };

  // What the pacer has seen; changeToHeard is the longest time from the start
  // of one block's render to the moment the next block began to be heard: a
  // mixer change is heard at most that late.
  struct Timing {
    std::uint64_t blocks = 0;
    std::uint64_t wakeups = 0;
    std::uint64_t underruns = 0;
    std::size_t marginFrames = 0;
    std::chrono::nanoseconds changeToHeard{0};
  };

  OutputPacer(PacedOutput& device, Settings settings);

  // Sleeps until the device is down to the margin, then renders a block from
  // fill and writes it; or, when woken early, sleeps again.
  void Step(BlockFill& fill);
  // The device was stopped on purpose (closed at rest and opened again): the
  // next Step starts it as at first, and no underrun is counted.
  void Stopped() {
    running_ = false;
    havePrevious_ = false;
  }
  Timing CurrentTiming() const { return timing_; }

 private:
  std::chrono::nanoseconds FramesToTime(long frames) const;
  std::size_t Margin() const;
  void Grow();
  void WriteSilence(std::size_t frames);

  PacedOutput& device_;
  Settings settings_;
  std::size_t guard_;      // against late wake-ups: grows on trouble, settles back
  std::size_t floor_ = 0;  // the device's own latency, which no waiting drains
  std::vector<float> block_;
  std::vector<float> silence_;
  bool running_ = false;  // the device plays what was written
  bool havePrevious_ = false;
  PacedOutput::Clock::time_point lastWrite_{};
  PacedOutput::Clock::time_point previousRender_{};
  std::uint64_t cleanBlocks_ = 0;
  Timing timing_;
};
