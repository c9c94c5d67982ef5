// SPDX-License-Identifier: GPL-3.0-or-later
// The transport. Sections: making one; commands; rendering.
#include "platform/media/sequencer_transport.h"

#include <algorithm>
#include <cassert>

#include "platform/core/messages.h"
#include "platform/media/audio_engine.h"

namespace {

// Commands and the audio render meet here through flags under one lock: a command only records a
// cut or a start, and the next Render carries it out. Prepare finds the first event at or after
// the wanted frame and the events to send before it, and StartLocked hands both over. Render then
// walks the event list, rendering the frames between events, and at the play's end lets the
// released notes ring until RingLocked finds them quiet. Cut and start clear each other, so the
// latest command wins.
constexpr std::uint64_t kMix = AudioEngine::kMixRate;
// After a play's end the synthesizer goes on until its voices have been quiet
// this long (the reverb's tail), and never longer than the longest ring.
constexpr std::uint64_t kQuietTail = kMix;
constexpr std::uint64_t kLongestRing = 10 * kMix;

// The result runs parallel to song.events, so one cursor indexes both. An event at 1500000
// microseconds lands on kMix + 500000 * kMix / 1000000, one and a half seconds of frames, rounded
// down.
std::vector<std::uint64_t> EventFrames(const MidiSong& song) {
  std::vector<std::uint64_t> frames;
  frames.reserve(song.events.size());
  for (const MidiEvent& event : song.events) {
    const std::uint64_t microseconds = MidiTickToMicroseconds(song, event.tick);
    // In two parts, so that the longest song's frames cannot overflow.
    frames.push_back(microseconds / 1000000 * kMix + microseconds % 1000000 * kMix / 1000000);
  }
  return frames;
}

}  // namespace

// --- making one ---------------------------------------------------------------

SequencerTransport::SequencerTransport(std::shared_ptr<const MidiSong> song, std::uint64_t lengthFrames,
                                       std::unique_ptr<SequencerSynth> synth, std::shared_ptr<MciNoticeSlot> notices)
    : song_(std::move(song)),
      eventFrames_(EventFrames(*song_)),
      lengthFrames_(lengthFrames),
      notices_(std::move(notices)),
      synth_(std::move(synth)),
      loudnessGain_(synth_->LoudnessGain()) {}

// Needs no lock, since it reads only members that are const after construction.
SequencerTransport::Start SequencerTransport::Prepare(std::uint64_t from) const {
  Start start;
  // With events at frames 0, 100, 100 and 250, from = 100 gives cursor 1: the first is left to the
  // chase and both at 100 are played. Past the last event the cursor is events.size().
  start.cursor =
      static_cast<std::size_t>(std::lower_bound(eventFrames_.begin(), eventFrames_.end(), from) - eventFrames_.begin());
  start.chase = MidiChaseEvents(*song_, start.cursor);
  return start;
}

// Hands a prepared start to the render; the one it replaces is freed by the caller's thread.
void SequencerTransport::StartLocked(Start& start) {
  std::swap(pending_, start);
  startPending_ = true;
  // Render resets the synthesizer for a start as well, so a cut still pending is covered by it.
  cutPending_ = false;
  ringing_ = false;
}

std::unique_ptr<SequencerSynth> SequencerTransport::TakeSynth() {
  std::lock_guard lock(mutex_);
  return std::move(synth_);
}

// --- commands -----------------------------------------------------------------

std::uint64_t SequencerTransport::Play(std::uint64_t from, std::uint64_t to, WindowHandle notify) {
  // Declared first and so destroyed last, after the lock is released.
  const WakeOnReturn wake(*this);
  Start start;  // declared before the lock, so the start it replaces is freed after it
  std::unique_lock lock(mutex_);
  assert(from <= to && to <= lengthFrames_);
  const bool goesOn = mode_ == SequencerMode::Playing && from == position_;
  if (!goesOn && from != to) {
    // The render may go on with the old play while the chase is built, moving position_; that is
    // why position_ is set only after locking again, together with the start.
    lock.unlock();
    start = Prepare(from);
    lock.lock();
    StartLocked(start);
  } else if (!goesOn) {
    CutLocked();
  }
  position_ = from;
  playTo_ = to;
  mode_ = SequencerMode::Playing;
  const std::uint64_t run = ++run_;
  heldNotice_.Arm(*notices_, notify);
  if (from == to) {
    mode_ = SequencerMode::Stopped;
    // An empty play uses two numbers: from run_ 4 it returns 5 and leaves 6, so its waiter sees it
    // as over.
    ++run_;
    notices_->Resolve(MCI_NOTIFY_SUCCESSFUL);
  }
  return run;
}

void SequencerTransport::Pause() {
  std::lock_guard lock(mutex_);
  if (mode_ != SequencerMode::Playing) return;
  CutLocked();
  mode_ = SequencerMode::Paused;
  ++run_;
}

std::optional<std::uint64_t> SequencerTransport::Resume(WindowHandle notify) {
  const WakeOnReturn wake(*this);
  Start start;
  std::unique_lock lock(mutex_);
  if (mode_ != SequencerMode::Paused) return std::nullopt;
  const std::uint64_t from = position_;  // a paused play does not move
  lock.unlock();
  // The pause's cut resets the channels, so their state has to be chased again. playTo_ is kept,
  // and the play ends where it would have before the pause.
  start = Prepare(from);
  lock.lock();
  StartLocked(start);
  mode_ = SequencerMode::Playing;
  const std::uint64_t run = ++run_;
  heldNotice_.Arm(*notices_, notify);
  return run;
}

void SequencerTransport::Stop() {
  std::lock_guard lock(mutex_);
  // A finished play is already Stopped while its tail rings, and Stop must still silence that.
  if (mode_ == SequencerMode::Stopped && !ringing_) return;
  CutLocked();
  mode_ = SequencerMode::Stopped;
  ++run_;
}

void SequencerTransport::Seek(std::uint64_t frame) {
  std::lock_guard lock(mutex_);
  CutLocked();
  mode_ = SequencerMode::Stopped;
  // A frame past the end rests at the end. The cursor is not touched, as the next play works out
  // its own.
  position_ = std::min(frame, lengthFrames_);
  ++run_;
}

SequencerMode SequencerTransport::Mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

std::uint64_t SequencerTransport::Position() const {
  std::lock_guard lock(mutex_);
  return position_;
}

std::uint32_t SequencerTransport::TickAt(std::uint64_t frame) const {
  // In two parts, so that the longest song's frames cannot overflow.
  const std::uint64_t microseconds = frame / kMix * 1000000 + frame % kMix * 1000000 / kMix;
  return MidiMicrosecondsToTick(*song_, microseconds);
}

std::uint64_t SequencerTransport::Run() const {
  std::lock_guard lock(mutex_);
  return run_;
}

// Only sets flags, because the synthesizer belongs to the render thread. A start not yet rendered
// is dropped.
void SequencerTransport::CutLocked() {
  cutPending_ = true;
  startPending_ = false;
  ringing_ = false;
}

// Called from Render, so it may use the synthesizer directly.
void SequencerTransport::EndPlayLocked() {
  synth_->Release();
  ringing_ = true;
  ringFrames_ = 0;
  quietFrames_ = 0;
  mode_ = SequencerMode::Stopped;
  ++run_;
  heldNotice_.Defer(MCI_NOTIFY_SUCCESSFUL);
}

void SequencerTransport::DeliverNotices() {
  std::lock_guard lock(mutex_);
  heldNotice_.Deliver(*notices_);
}

// --- rendering ----------------------------------------------------------------

bool SequencerTransport::Busy() const {
  std::lock_guard lock(mutex_);
  return mode_ == SequencerMode::Playing || ringing_;
}

bool SequencerTransport::Render(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (cutPending_) {
    synth_->Reset();
    limiter_.Clear();
    cutPending_ = false;
  }
  if (startPending_) {
    synth_->Reset();
    limiter_.Clear();
    // Must follow the reset, which would wipe these settings.
    for (const MidiEvent& event : pending_.chase) synth_->Send(event, *song_);
    cursor_ = pending_.cursor;
    startPending_ = false;
  }
  std::size_t done = 0;
  bool ended = false;
  if (mode_ == SequencerMode::Playing) {
    const std::vector<MidiEvent>& events = song_->events;
    // With 512 frames asked for and 200 left to playTo_, n is 200 and the other 312 ring in the
    // same block.
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, playTo_ - position_));
    while (done < n) {
      for (; cursor_ < events.size() && eventFrames_[cursor_] <= position_; ++cursor_) {
        if (events[cursor_].status != 0xFF) synth_->Send(events[cursor_], *song_);
      }
      const std::uint64_t next = cursor_ < events.size() ? eventFrames_[cursor_] : UINT64_MAX;
      // The loop above has sent everything due, so next lies beyond position_ and chunk is at
      // least 1. At position 1000 with n = 512 and an event at 1100, the chunks are 100 and 412.
      // An event exactly on playTo_ is not sent.
      const auto chunk = static_cast<std::size_t>(std::min<std::uint64_t>(n - done, next - position_));
      synth_->Render(out + 2 * done, chunk);
      done += chunk;
      position_ += chunk;
    }
    if (position_ == playTo_) {
      EndPlayLocked();
      ended = true;
    }
  }
  const bool ringing = ringing_ && done < frames;
  if (ringing) {
    synth_->Render(out + 2 * done, frames - done);
    RingLocked(frames - done);
  }
  if (done > 0 || ringing || limiter_.Holding()) {
    // The gain comes before the limiter, so that peaks it raises are limited too.
    for (std::size_t i = 0; i < 2 * frames; ++i) out[i] *= loudnessGain_;
    limiter_.Process(out, frames);
  }
  return ended;
}

void SequencerTransport::RingLocked(std::size_t frames) {
  ringFrames_ += frames;
  // One block with a voice sounding starts the quiet count again. Voices that fall silent after 3
  // seconds end the ring at about 4; any still sounding at 10 are cut by the reset.
  quietFrames_ = synth_->Sounding() ? 0 : quietFrames_ + frames;
  if (quietFrames_ >= kQuietTail || ringFrames_ >= kLongestRing) {
    synth_->Reset();
    ringing_ = false;
  }
}
