// SPDX-License-Identifier: GPL-3.0-or-later
// The transport. Sections: commands; playing.
#include "platform/media/cd_transport.h"

#include <algorithm>
#include <cassert>

#include "platform/core/messages.h"

namespace {
// Plays a stretch of a disc: commands set up or end a play, and Render draws its samples. Play
// builds a plan and hands it to the reader; Render takes frames from there, moves the position
// along and ends the play when the plan is used up or a read has failed. When a notice is wanted
// and there is a tail ring, the last frames are moved into it, so the play can end while they
// still sound. Functions ending in Locked expect mutex_ to be held.
constexpr std::uint64_t kFrames = kCdFramesPerSector;

std::uint64_t FrameOf(std::int32_t sector) { return static_cast<std::uint64_t>(std::max(0, sector)) * kFrames; }
}  // namespace

// The tail holds interleaved stereo for twice kTailFrames, so a full rest fits behind up to
// kTailFrames still sounding from the play before. A transport that waits for the reader has no
// tail and never ends a play early.
CdTransport::CdTransport(std::shared_ptr<MciNoticeSlot> notices, bool waitForReader)
    : notices_(std::move(notices)), waitForReader_(waitForReader), tail_(waitForReader ? 0 : 2 * 2 * kTailFrames) {}

// --- commands ---------------------------------------------------------------

void CdTransport::Load(std::shared_ptr<CdSectorSource> disc, unsigned noticeCode) {
  std::lock_guard lock(mutex_);
  if (mode_ != CdPlayMode::Stopped) EndPlayLocked(noticeCode);
  reader_.Cancel();
  tailFrames_ = 0;
  disc_ = std::move(disc);
  position_ = disc_ != nullptr ? FrameOf(disc_->Toc().Start()) : 0;
}

std::uint64_t CdTransport::Play(std::optional<std::int32_t> from, std::int32_t to, WindowHandle notify) {
  // Declared before the lock, so its destructor runs after mutex_ has been released.
  const WakeOnReturn wake(*this);
  std::lock_guard lock(mutex_);
  assert(disc_ != nullptr);
  const std::uint64_t start = from.has_value() ? FrameOf(*from) : position_;
  StopLocked();
  const auto first = static_cast<std::int32_t>(start / kFrames);
  plan_ = MakeCdPlayPlan(disc_->Toc(), first, to);
  // Mid-sector only when the play goes on from where the position stands in audio.
  skip_ = !plan_.segments.empty() && plan_.segments.front().first == first ? start % kFrames : 0;
  // A start at frame 1000 is sector 1 with 412 frames to skip, so a plan of 10 sectors leaves 5468
  // frames.
  total_ = plan_.sectors * kFrames - skip_;
  done_ = 0;
  endsEarly_ = notify != nullptr && !tail_.empty();
  to_ = to;
  position_ = start;
  // Kept before an empty play ends below: EndPlayLocked raises run_ again, so the number returned
  // then already differs from Run().
  const std::uint64_t run = ++run_;
  heldNotice_.Arm(*notices_, notify);
  if (total_ == 0) {
    EndPlayLocked(MCI_NOTIFY_SUCCESSFUL);
    return run;
  }
  reader_.Start(disc_, plan_);
  mode_ = CdPlayMode::Playing;
  return run;
}

void CdTransport::Pause() {
  std::lock_guard lock(mutex_);
  if (mode_ != CdPlayMode::Playing) return;
  // The reader keeps what it read ahead, so a resume sounds at once.
  mode_ = CdPlayMode::Paused;
  ++run_;
}

bool CdTransport::Resume(WindowHandle notify) {
  const WakeOnReturn wake(*this);
  std::lock_guard lock(mutex_);
  if (mode_ != CdPlayMode::Paused) return false;
  mode_ = CdPlayMode::Playing;
  ++run_;
  heldNotice_.Arm(*notices_, notify);
  return true;
}

void CdTransport::Stop() {
  std::lock_guard lock(mutex_);
  StopLocked();
  // Play and Seek let the tail of an ended play sound out; Stop cuts it off.
  tailFrames_ = 0;
}

void CdTransport::Seek(std::int32_t sector) {
  std::lock_guard lock(mutex_);
  StopLocked();
  position_ = FrameOf(sector);
  ++run_;
}

CdPlayMode CdTransport::Mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

std::int32_t CdTransport::Position() const {
  std::lock_guard lock(mutex_);
  return static_cast<std::int32_t>(position_ / kFrames);
}

std::uint64_t CdTransport::Run() const {
  std::lock_guard lock(mutex_);
  return run_;
}

// Leaves heldNotice_ alone, unlike EndPlayLocked, and does not raise run_ when nothing was
// playing.
void CdTransport::StopLocked() {
  if (mode_ == CdPlayMode::Stopped) return;
  mode_ = CdPlayMode::Stopped;
  reader_.Cancel();
  ++run_;
}

void CdTransport::EndPlayLocked(unsigned noticeCode, bool noticeNow) {
  mode_ = CdPlayMode::Stopped;
  reader_.Cancel();
  ++run_;
  heldNotice_.End(*notices_, noticeCode, noticeNow);
}

void CdTransport::DeliverNotices() {
  std::lock_guard lock(mutex_);
  heldNotice_.Deliver(*notices_);
}

// --- playing ----------------------------------------------------------------

bool CdTransport::Busy() const {
  std::lock_guard lock(mutex_);
  // The tail can still be sounding after the mode has gone to Stopped.
  return mode_ == CdPlayMode::Playing || tailFrames_ > 0;
}

bool CdTransport::TakeRestIntoTailLocked() {
  const std::uint64_t rest = total_ - done_;
  const std::size_t capacity = tail_.size() / 2;
  if (rest > kTailFrames || rest > capacity - tailFrames_) return false;
  while (done_ < total_) {
    // At most up to the ring's end at a time; the ring wraps.
    const std::size_t slot = (tailHead_ + tailFrames_) % capacity;
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(total_ - done_, capacity - slot));
    const CdReader::Taken taken = reader_.Take(skip_ + done_, tail_.data() + 2 * slot, n, false);
    // Frames moved before a short take stay in the tail and count as done, so Render sounds them
    // first and then goes on from the reader without a gap or a repeat.
    done_ += taken.frames;
    tailFrames_ += taken.frames;
    if (taken.frames < n) return false;  // the reader is behind (or failed): the render goes on as it would
  }
  // The end that was asked for, which lies past the plan's last sector when a data track closes
  // the stretch.
  position_ = FrameOf(to_);
  EndPlayLocked(MCI_NOTIFY_SUCCESSFUL, false);
  return true;
}

std::size_t CdTransport::SoundTailLocked(float* out, std::size_t frames) {
  const std::size_t capacity = tail_.size() / 2;
  std::size_t written = 0;
  while (written < frames && tailFrames_ > 0) {
    const std::size_t n = std::min({frames - written, tailFrames_, capacity - tailHead_});
    std::copy_n(tail_.data() + 2 * tailHead_, 2 * n, out + 2 * written);
    written += n;
    tailFrames_ -= n;
    tailHead_ = (tailHead_ + n) % capacity;
  }
  if (tailFrames_ == 0) tailHead_ = 0;
  return written;
}

bool CdTransport::Render(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  // Done before the tail is sounded, so frames moved just now can already go out in this block.
  const bool ended = mode_ == CdPlayMode::Playing && endsEarly_ && TakeRestIntoTailLocked();
  const std::size_t fromTail = SoundTailLocked(out, frames);
  if (ended) return true;
  if (mode_ != CdPlayMode::Playing) return false;
  out += 2 * fromTail;
  frames -= fromTail;
  // A new play fills the block behind an older tail: with 100 tail frames in a block of 512, at
  // most 412 are taken here.
  const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(frames, total_ - done_));
  const CdReader::Taken taken = reader_.Take(skip_ + done_, out, want, waitForReader_);
  done_ += taken.frames;
  if (done_ == total_) {
    position_ = FrameOf(to_);
    EndPlayLocked(MCI_NOTIFY_SUCCESSFUL, false);
    return true;
  }
  // done_ is below total_ here, which keeps the plan sector in the range SectorAt requires.
  const std::uint64_t at = skip_ + done_;
  position_ = FrameOf(plan_.SectorAt(at / kFrames)) + at % kFrames;
  // A short take without a failure only means the reader is behind; the next call asks again from
  // done_.
  if (!taken.failed) return false;
  EndPlayLocked(MCI_NOTIFY_FAILURE, false);
  return true;
}
