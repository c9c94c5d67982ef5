// The transport. Sections: commands; playing; recording.
#include "platform/media/wave_transport.h"

#include <algorithm>
#include <cassert>

#include "platform/core/messages.h"
#include "platform/media/audio_engine.h"

namespace {

constexpr std::uint64_t kMix = AudioEngine::kMixRate;
constexpr std::size_t kBlock = AudioEngine::kBlockFrames;
// Rounds of feeding a converter may take for one block before it counts as broken.
constexpr int kMaxFeedRounds = 64;

std::uint64_t OutputFramesFor(std::uint64_t sourceFrames, std::uint64_t rate) {
  return (sourceFrames * kMix + rate - 1) / rate;
}

}  // namespace

WaveTransport::WaveTransport(std::shared_ptr<WaveElement> element, std::shared_ptr<MciNoticeSlot> notices)
    : notices_(std::move(notices)) {
  ReplaceElement(std::move(element));
}

// --- commands ---------------------------------------------------------------

void WaveTransport::Play(std::uint64_t from, std::uint64_t to, WindowHandle notify) {
  std::lock_guard lock(mutex_);
  assert(from <= to && to <= element_->Frames());
  StopLocked();
  const unsigned rate = element_->Format().samplesPerSec;
  playFrom_ = from;
  playTo_ = to;
  outputTotal_ = OutputFramesFor(to - from, rate);
  outputDone_ = 0;
  feedCursor_ = from;
  position_ = from;
  if (rate != kMix) {
    if (playConverter_ == nullptr) playConverter_ = std::make_unique<Resampler>(rate, kMix, 2);
    playConverter_->Reset();
  }
  ++run_;
  notices_->Arm(notify);
  if (from == to) {
    EndRunLocked(MCI_NOTIFY_SUCCESSFUL);
    return;
  }
  mode_ = TransportMode::Playing;
}

void WaveTransport::Record(std::uint64_t from, std::optional<std::uint64_t> to, WindowHandle notify) {
  std::lock_guard lock(mutex_);
  assert(dynamic_cast<RecordedWaveElement*>(element_.get()) != nullptr);
  assert(from <= element_->Frames());
  StopLocked();
  const unsigned rate = element_->Format().samplesPerSec;
  recordStart_ = from;
  recordTo_ = to;
  captured_ = 0;
  written_ = 0;
  position_ = from;
  if (rate != kMix) {
    if (recordConverter_ == nullptr) recordConverter_ = std::make_unique<Resampler>(kMix, rate, 2);
    recordConverter_->Reset();
  }
  ++run_;
  notices_->Arm(notify);
  if (to.has_value() && *to <= from) {
    EndRunLocked(MCI_NOTIFY_SUCCESSFUL);
    return;
  }
  mode_ = TransportMode::Recording;
}

void WaveTransport::Pause() {
  std::lock_guard lock(mutex_);
  if (mode_ == TransportMode::Recording) pausedRecording_ = true;
  if (mode_ == TransportMode::Playing || mode_ == TransportMode::Recording) {
    mode_ = TransportMode::Paused;
    ++run_;
  }
}

bool WaveTransport::Resume(WindowHandle notify) {
  std::lock_guard lock(mutex_);
  if (mode_ != TransportMode::Paused) return false;
  mode_ = pausedRecording_ ? TransportMode::Recording : TransportMode::Playing;
  pausedRecording_ = false;
  ++run_;
  notices_->Arm(notify);
  return true;
}

void WaveTransport::Stop() {
  std::lock_guard lock(mutex_);
  StopLocked();
}

void WaveTransport::Seek(std::uint64_t frame) {
  std::lock_guard lock(mutex_);
  StopLocked();
  position_ = std::min(frame, element_->Frames());
  ++run_;
}

void WaveTransport::ReplaceElement(std::shared_ptr<WaveElement> element) {
  std::lock_guard lock(mutex_);
  if (element_ != nullptr) StopLocked();
  element_ = std::move(element);
  const WaveFormat& format = element_->Format();
  elementFrames_.assign(kBlock * format.channels, 0.0f);
  stereo_.assign(kBlock * 2, 0.0f);
  stored_.assign(kBlock * format.StoredBytesPerFrame(), 0);
  playConverter_.reset();
  recordConverter_.reset();
  position_ = std::min(position_, element_->Frames());
}

TransportMode WaveTransport::Mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

std::uint64_t WaveTransport::Position() const {
  std::lock_guard lock(mutex_);
  return position_;
}

std::shared_ptr<WaveElement> WaveTransport::Element() const {
  std::lock_guard lock(mutex_);
  return element_;
}

std::uint64_t WaveTransport::Run() const {
  std::lock_guard lock(mutex_);
  return run_;
}

void WaveTransport::StopLocked() {
  if (mode_ == TransportMode::Recording || pausedRecording_) {
    FinishRecordingLocked();
  } else if (mode_ != TransportMode::Stopped) {
    mode_ = TransportMode::Stopped;
  } else {
    return;
  }
  ++run_;
}

void WaveTransport::EndRunLocked(unsigned noticeCode) {
  mode_ = TransportMode::Stopped;
  pausedRecording_ = false;
  ++run_;
  notices_->Resolve(noticeCode);
}

// --- playing ----------------------------------------------------------------

void WaveTransport::Render(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (mode_ != TransportMode::Playing) return;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, outputTotal_ - outputDone_));
  const bool read = FillFromElement(out, n);
  outputDone_ += n;
  const std::uint64_t rate = element_->Format().samplesPerSec;
  position_ = std::min(playTo_, playFrom_ + outputDone_ * rate / kMix);
  if (!read) {
    EndRunLocked(MCI_NOTIFY_FAILURE);
  } else if (outputDone_ == outputTotal_) {
    position_ = playTo_;
    EndRunLocked(MCI_NOTIFY_SUCCESSFUL);
  }
}

bool WaveTransport::FillFromElement(float* stereo, std::size_t frames) {
  const unsigned channels = element_->Format().channels;
  if (playConverter_ == nullptr) {
    const std::size_t got = element_->ReadFloat(playFrom_ + outputDone_, elementFrames_.data(), frames);
    ToStereo(elementFrames_.data(), channels, stereo, got);
    return got == frames;
  }
  for (int round = 0; playConverter_->Available() < frames; ++round) {
    if (round == kMaxFeedRounds) return false;
    if (feedCursor_ < playTo_) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kBlock, playTo_ - feedCursor_));
      const std::size_t got = element_->ReadFloat(feedCursor_, elementFrames_.data(), want);
      if (got == 0) return false;
      ToStereo(elementFrames_.data(), channels, stereo_.data(), got);
      playConverter_->Put(stereo_.data(), got);
      feedCursor_ += got;
    } else {
      // The converter holds back the end of its input until more follows.
      playConverter_->PadSilence(kBlock);
    }
  }
  playConverter_->Get(stereo, frames);
  return true;
}

// --- recording --------------------------------------------------------------

void WaveTransport::Capture(const float* in, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (mode_ != TransportMode::Recording) return;
  const std::uint64_t rate = element_->Format().samplesPerSec;
  const std::uint64_t limit = recordTo_.has_value() ? *recordTo_ - recordStart_ : UINT64_MAX;
  captured_ += frames;
  const std::uint64_t target = std::min(captured_ * rate / kMix, limit);
  if (recordConverter_ == nullptr) {
    WriteRecorded(in, static_cast<std::size_t>(target - written_));
  } else {
    recordConverter_->Put(in, frames);
    while (written_ < target && mode_ == TransportMode::Recording) {
      const std::size_t take = static_cast<std::size_t>(
          std::min<std::uint64_t>({kBlock, target - written_, recordConverter_->Available()}));
      if (take == 0) break;
      WriteRecorded(stereo_.data(), recordConverter_->Get(stereo_.data(), take));
    }
  }
  if (mode_ == TransportMode::Recording && target == limit) {
    FinishRecordingLocked();
    EndRunLocked(MCI_NOTIFY_SUCCESSFUL);
  }
}

void WaveTransport::WriteRecorded(const float* stereo, std::size_t frames) {
  auto* recording = static_cast<RecordedWaveElement*>(element_.get());
  const WaveFormat& format = recording->Format();
  while (frames > 0 && mode_ == TransportMode::Recording) {
    const std::size_t n = std::min(frames, kBlock);
    FromStereo(stereo, elementFrames_.data(), format.channels, n);
    EncodeSamples(format.encoding, elementFrames_.data(), stored_.data(), n * format.channels);
    if (!recording->WriteStored(recordStart_ + written_, stored_.data(), n)) {
      EndRunLocked(MCI_NOTIFY_FAILURE);
      return;
    }
    written_ += n;
    position_ = recordStart_ + written_;
    stereo += n * 2;
    frames -= n;
  }
}

void WaveTransport::FinishRecordingLocked() {
  // A paused recording is finished as a running one: what it captured is kept.
  mode_ = TransportMode::Recording;
  pausedRecording_ = false;
  if (recordConverter_ != nullptr) {
    const std::uint64_t rate = element_->Format().samplesPerSec;
    const std::uint64_t limit = recordTo_.has_value() ? *recordTo_ - recordStart_ : UINT64_MAX;
    const std::uint64_t target = std::min(captured_ * rate / kMix, limit);
    for (int round = 0; written_ < target && mode_ == TransportMode::Recording && round < kMaxFeedRounds * 64;
         ++round) {
      if (recordConverter_->Available() == 0) recordConverter_->PadSilence(kBlock);
      const std::size_t take = static_cast<std::size_t>(
          std::min<std::uint64_t>({kBlock, target - written_, recordConverter_->Available()}));
      WriteRecorded(stereo_.data(), recordConverter_->Get(stereo_.data(), take));
    }
  }
  mode_ = TransportMode::Stopped;
}
