// The transport. Sections: commands; rendering.
#include "platform/media/sequencer_transport.h"

#include <algorithm>
#include <cassert>

#include "platform/core/messages.h"
#include "platform/media/audio_engine.h"

namespace {

constexpr std::uint64_t kMix = AudioEngine::kMixRate;
// After a play's end the synthesizer goes on until its voices have been quiet
// this long (the reverb's tail), and never longer than the longest ring.
constexpr std::uint64_t kQuietTail = kMix;
constexpr std::uint64_t kLongestRing = 10 * kMix;

}  // namespace

SequencerTransport::SequencerTransport(std::shared_ptr<const MidiSong> song, std::uint64_t lengthFrames,
                                       std::unique_ptr<SequencerSynth> synth,
                                       std::shared_ptr<MciNoticeSlot> notices)
    : song_(std::move(song)),
      file_(WriteMidiFile(*song_)),
      lengthFrames_(lengthFrames),
      notices_(std::move(notices)),
      synth_(std::move(synth)) {}

// --- commands -----------------------------------------------------------------

bool SequencerTransport::Play(std::uint64_t from, std::uint64_t to, WindowHandle notify, std::uint64_t& run) {
  std::lock_guard lock(mutex_);
  assert(from <= to && to <= lengthFrames_);
  if (mode_ != SequencerMode::Playing || from != position_) {
    if (!StartLocked(from)) return false;
  }
  playTo_ = to;
  mode_ = SequencerMode::Playing;
  run = ++run_;
  notices_->Arm(notify);
  if (from == to) EndPlayLocked();
  return true;
}

void SequencerTransport::Pause() {
  std::lock_guard lock(mutex_);
  if (mode_ != SequencerMode::Playing) return;
  CutLocked();
  mode_ = SequencerMode::Paused;
  ++run_;
}

SequencerTransport::ResumeResult SequencerTransport::Resume(WindowHandle notify, std::uint64_t& run) {
  std::lock_guard lock(mutex_);
  if (mode_ != SequencerMode::Paused) return ResumeResult::NotPaused;
  if (!StartLocked(position_)) return ResumeResult::Refused;
  mode_ = SequencerMode::Playing;
  run = ++run_;
  notices_->Arm(notify);
  return ResumeResult::Resumed;
}

void SequencerTransport::Stop() {
  std::lock_guard lock(mutex_);
  if (mode_ == SequencerMode::Stopped && !ringing_) return;
  CutLocked();
  mode_ = SequencerMode::Stopped;
  ++run_;
}

void SequencerTransport::Seek(std::uint64_t frame) {
  std::lock_guard lock(mutex_);
  CutLocked();
  mode_ = SequencerMode::Stopped;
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

bool SequencerTransport::StartLocked(std::uint64_t from) {
  ringing_ = false;
  if (synth_->Start(file_, TickAt(from))) {
    position_ = from;
    return true;
  }
  synth_->Silence();
  if (mode_ != SequencerMode::Stopped) {
    mode_ = SequencerMode::Stopped;
    ++run_;
    notices_->Resolve(MCI_NOTIFY_FAILURE);
  }
  return false;
}

void SequencerTransport::CutLocked() {
  synth_->Silence();
  ringing_ = false;
}

void SequencerTransport::EndPlayLocked() {
  synth_->Release();
  ringing_ = true;
  ringFrames_ = 0;
  quietFrames_ = 0;
  mode_ = SequencerMode::Stopped;
  ++run_;
  notices_->Resolve(MCI_NOTIFY_SUCCESSFUL);
}

// --- rendering ----------------------------------------------------------------

bool SequencerTransport::Render(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  std::size_t done = 0;
  bool ended = false;
  if (mode_ == SequencerMode::Playing) {
    done = static_cast<std::size_t>(std::min<std::uint64_t>(frames, playTo_ - position_));
    synth_->Render(out, done);
    position_ += done;
    if (position_ == playTo_) {
      EndPlayLocked();
      ended = true;
    }
  }
  if (ringing_ && done < frames) {
    synth_->Render(out + 2 * done, frames - done);
    RingLocked(frames - done);
  }
  return ended;
}

void SequencerTransport::RingLocked(std::size_t frames) {
  ringFrames_ += frames;
  quietFrames_ = synth_->Sounding() ? 0 : quietFrames_ + frames;
  if (quietFrames_ >= kQuietTail || ringFrames_ >= kLongestRing) CutLocked();
}
