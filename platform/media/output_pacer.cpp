// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/output_pacer.h"

#include <algorithm>

OutputPacer::OutputPacer(PacedOutput& device, Settings settings)
    : device_(device),
      settings_(settings),
      guard_(settings.leastMargin),
      block_(settings.blockFrames * 2),
      silence_(settings.blockFrames * 2, 0.0f) {
  timing_.marginFrames = Margin();
}

std::chrono::nanoseconds OutputPacer::FramesToTime(long frames) const {
  if (frames <= 0) return std::chrono::nanoseconds(0);
  return std::chrono::nanoseconds(static_cast<long long>(frames) * 1'000'000'000LL / settings_.rate);
}

std::size_t OutputPacer::Margin() const { return std::min(floor_ + guard_, settings_.mostMargin); }

void OutputPacer::Grow() {
  guard_ = std::min(guard_ + kMarginStep, settings_.mostMargin);
  cleanBlocks_ = 0;
}

void OutputPacer::WriteSilence(std::size_t frames) {
  while (frames > 0) {
    const std::size_t n = std::min(frames, settings_.blockFrames);
    device_.Write(silence_.data(), n);
    frames -= n;
  }
}

void OutputPacer::Step(BlockFill& fill) {
  ++timing_.wakeups;
  const auto block = static_cast<long>(settings_.blockFrames);
  long delay = device_.Delay();
  if (delay < 0) {
    if (running_) {
      ++timing_.underruns;
      Grow();
    }
    running_ = false;
    havePrevious_ = false;
    delay = 0;
  } else if (running_ && delay < static_cast<long>(Margin() / 2)) {
    Grow();  // woken late: the device nearly ran dry
  }

  const auto now = device_.Now();
  if (running_ && delay > static_cast<long>(Margin()) + block / 2) {
    if (now - lastWrite_ < FramesToTime(block)) {
      device_.SleepUntil(now + FramesToTime(delay - static_cast<long>(Margin())));
      return;
    }
    // A block's time has passed since the last write and the device still
    // holds far more than it should: it keeps a latency of its own (a sound
    // server's) that no waiting drains. Count it in the margin and go on.
    floor_ = std::min(floor_ + static_cast<std::size_t>(delay) - Margin(), settings_.mostMargin);
  }
  long started = -1;  // on a (re)start, the frames written since
  if (!running_) {
    const auto margin = static_cast<long>(guard_);
    started = 0;
    if (delay < margin) {
      started = margin - delay;
      WriteSilence(static_cast<std::size_t>(started));
    }
    running_ = true;
  }

  const auto renderStart = device_.Now();
  fill.Fill(block_.data(), settings_.blockFrames);
  if (!device_.Write(block_.data(), settings_.blockFrames)) {
    ++timing_.underruns;
    Grow();
    running_ = false;
    havePrevious_ = false;
  }
  lastWrite_ = device_.Now();
  const long after = device_.Delay();
  if (started >= 0 && after >= 0 && running_) {
    // Just started, the device holds no more of ours than was written since;
    // what it reports beyond that is its own latency.
    const long own = after - started - block;
    floor_ = own > block / 8 ? std::min(static_cast<std::size_t>(own), settings_.mostMargin) : 0;
    timing_.marginFrames = Margin();
  }
  if (after >= 0 && running_) {
    if (havePrevious_) {
      const auto heard = lastWrite_ + FramesToTime(after - block);
      timing_.changeToHeard = std::max(timing_.changeToHeard,
                                       std::chrono::duration_cast<std::chrono::nanoseconds>(heard - previousRender_));
    }
    previousRender_ = renderStart;
    havePrevious_ = true;
  }
  ++timing_.blocks;
  if (++cleanBlocks_ >= kSettleBlocks) {
    cleanBlocks_ = 0;
    guard_ = std::max(guard_ > kMarginStep ? guard_ - kMarginStep : 0, settings_.leastMargin);
  }
  timing_.marginFrames = Margin();
  // Right after a block was written the device holds at least that block, so
  // half a block's sleep is always safe; a device that says it holds less (a
  // null sink) is paced by the clock that way instead of being spun.
  device_.SleepUntil(lastWrite_ + FramesToTime(std::max(after - static_cast<long>(Margin()), block / 2)));
}
