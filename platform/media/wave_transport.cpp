// SPDX-License-Identifier: GPL-3.0-or-later
// The transport. Sections: the streams; commands; rendering and capture (the
// render thread); the worker.
#include "platform/media/wave_transport.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <chrono>
#include <utility>

#include "platform/core/messages.h"
#include "platform/media/audio_engine.h"
#include "platform/media/frame_ring.h"
#include "platform/media/resampler.h"

namespace {

constexpr std::uint64_t kMix = AudioEngine::kMixRate;
// The worker reads and converts this much at a time.
constexpr std::size_t kPiece = 4096;
// A play's ring holds 0.74 s; the render wakes the worker when half of it is free.
constexpr std::size_t kPlayRingFrames = 32768;
constexpr std::size_t kRefillFrames = kPlayRingFrames / 2;
// A recording's ring holds 6 s, room for a slow disk; the render wakes the
// worker at every 0.19 s captured, and the tap gets its tick at least once a second.
constexpr std::size_t kCaptureRingFrames = 6 * kMix;
constexpr std::size_t kDrainFrames = 8192;
// Rounds of silence a converter may need to give out its tail.
constexpr int kMaxPadRounds = 64;
// How long the manual clock's render waits for the worker before it gives up.
constexpr auto kManualWait = std::chrono::seconds(10);

std::uint64_t OutputFramesFor(std::uint64_t sourceFrames, std::uint64_t rate) {
  return (sourceFrames * kMix + rate - 1) / rate;
}

}  // namespace

// --- the streams ------------------------------------------------------------

// One play, from the command that starts it to its end: made on the UI
// thread, filled by the worker, drained by the render.
struct WaveTransport::PlayStream {
  PlayStream(std::shared_ptr<WaveElement> e, std::uint64_t f, std::uint64_t t)
      : element(std::move(e)),
        from(f),
        to(t),
        rate(element->Format().samplesPerSec),
        total(OutputFramesFor(t - f, rate)),
        ring(kPlayRingFrames, 2),
        feedCursor(f) {
    if (rate != kMix) resampler = std::make_unique<Resampler>(rate, static_cast<unsigned>(kMix), 2);
  }
  const std::shared_ptr<WaveElement> element;
  const std::uint64_t from, to;
  const unsigned rate;
  const std::uint64_t total;  // output frames of the whole play
  FrameRing ring;
  std::atomic<bool> failed{false};     // the element could not be read on; the ring holds what was
  std::atomic<bool> cancelled{false};  // the play ended: the worker lets go
  std::atomic<bool> kicked{false};     // the render asked for a refill the worker has not begun
  // The render's count, under the transport's lock.
  std::uint64_t done = 0;
  // The worker's.
  std::uint64_t produced = 0;
  std::uint64_t feedCursor;
  std::unique_ptr<Resampler> resampler;
};

// One recording: made on the UI thread, filled by the render's capture,
// drained into the element by the worker.
struct WaveTransport::RecordStream {
  RecordStream(std::shared_ptr<RecordedWaveElement> e, std::uint64_t s, std::optional<std::uint64_t> t,
               std::shared_ptr<RecordingTap> tp)
      : element(std::move(e)),
        start(s),
        limit(t.has_value() ? *t - s : UINT64_MAX),
        rate(element->Format().samplesPerSec),
        mixNeeded(t.has_value() ? (limit * kMix + rate - 1) / rate : UINT64_MAX),
        ring(kCaptureRingFrames, 2),
        tap(std::move(tp)) {
    if (rate != kMix) resampler = std::make_unique<Resampler>(static_cast<unsigned>(kMix), rate, 2);
  }
  const std::shared_ptr<RecordedWaveElement> element;
  const std::uint64_t start;
  const std::uint64_t limit;  // element frames to record
  const unsigned rate;
  const std::uint64_t mixNeeded;  // captured mix frames that fill the limit
  FrameRing ring;
  const std::shared_ptr<RecordingTap> tap;
  std::atomic<std::uint64_t> dropped{0};  // captured frames the ring had no room for
  std::atomic<bool> complete{false};      // the render captured all the limit needs
  std::atomic<bool> stopping{false};      // a command ended it: write what came and end
  std::atomic<bool> finished{false};      // the worker wrote all and let go
  std::atomic<bool> inputLost{false};     // the capture input went away: write what came and fail
  std::atomic<bool> kicked{false};
  std::atomic<std::uint64_t> written{0};  // element frames written
  // The render's count (captured frames, the dropped ones too), under the transport's lock.
  std::uint64_t pushed = 0;
  // The worker's.
  std::atomic<std::uint64_t> drained{0};  // captured frames taken from the ring (and dropped ones)
  std::uint64_t droppedTaken = 0;
  std::unique_ptr<Resampler> resampler;
  std::chrono::steady_clock::time_point lastTick = std::chrono::steady_clock::now();
  bool began = false;
  bool failed = false;
};

WaveTransport::WaveTransport(std::shared_ptr<WaveElement> element, std::shared_ptr<MciNoticeSlot> notices,
                             AudioEngine& engine)
    : engine_(engine), waitForWorker_(engine.ManualClock()), notices_(std::move(notices)) {
  ReplaceElement(std::move(element));
  worker_ = std::thread([this] { WorkerLoop(); });
}

WaveTransport::~WaveTransport() { Shutdown(); }

void WaveTransport::Shutdown() {
  if (!worker_.joinable()) return;
  Stop();
  {
    std::lock_guard lock(workerMutex_);
    quit_ = true;
  }
  workerWake_.Post();
  worker_.join();
}

// --- commands ---------------------------------------------------------------

std::uint64_t WaveTransport::Play(std::uint64_t from, std::uint64_t to, WindowHandle notify) {
  const WakeOnReturn wake(*this);
  // Made before the lock is taken: its ring and converter are allocated.
  std::shared_ptr<PlayStream> stream = from < to ? std::make_shared<PlayStream>(Element(), from, to) : nullptr;
  Retired retired;
  std::unique_lock lock(mutex_);
  assert(from <= to && to <= element_->Frames());
  return StartRunLocked(lock, retired, from, notify, std::move(stream), nullptr);
}

std::uint64_t WaveTransport::Record(std::uint64_t from, std::optional<std::uint64_t> to, WindowHandle notify) {
  const WakeOnReturn wake(*this);
  std::shared_ptr<RecordStream> stream;
  if (!to.has_value() || *to > from) {
    auto recording = std::dynamic_pointer_cast<RecordedWaveElement>(Element());
    assert(recording != nullptr);
    std::shared_ptr<RecordingTap> tap;
    {
      std::lock_guard lock(mutex_);
      tap = tap_;
    }
    stream = std::make_shared<RecordStream>(std::move(recording), from, to, std::move(tap));
    // Opening the capture device takes a while: not under the lock. The
    // worker lets it go when the recording is finished.
    engine_.HoldCapture();
  }
  Retired retired;
  std::unique_lock lock(mutex_);
  assert(from <= element_->Frames());
  return StartRunLocked(lock, retired, from, notify, nullptr, std::move(stream));
}

// Ends what runs, places the position at from and starts the run of play or
// record, its notice to go to notify; with neither (an empty range) the run
// is over at once, successful.
std::uint64_t WaveTransport::StartRunLocked(std::unique_lock<std::mutex>& lock, Retired& retired, std::uint64_t from,
                                            WindowHandle notify, std::shared_ptr<PlayStream> play,
                                            std::shared_ptr<RecordStream> record) {
  EndCurrent(lock, retired);
  position_ = from;
  const std::uint64_t run = ++run_;
  heldNotice_.Arm(*notices_, notify);
  if (play == nullptr && record == nullptr) {
    EndRunLocked(MCI_NOTIFY_SUCCESSFUL);
    return run;
  }
  play_ = std::move(play);
  record_ = std::move(record);
  mode_ = play_ != nullptr ? TransportMode::Playing : TransportMode::Recording;
  StartWorkerJob(play_, record_, retired);
  return run;
}

void WaveTransport::Pause() {
  std::lock_guard lock(mutex_);
  if (mode_ == TransportMode::Recording) pausedRecording_ = true;
  if (mode_ == TransportMode::Playing || mode_ == TransportMode::Recording) {
    mode_ = TransportMode::Paused;
    ++run_;
  }
}

std::optional<std::uint64_t> WaveTransport::Resume(WindowHandle notify) {
  const WakeOnReturn wake(*this);
  std::lock_guard lock(mutex_);
  if (mode_ != TransportMode::Paused) return std::nullopt;
  mode_ = pausedRecording_ ? TransportMode::Recording : TransportMode::Playing;
  pausedRecording_ = false;
  const std::uint64_t run = ++run_;
  heldNotice_.Arm(*notices_, notify);
  return run;
}

void WaveTransport::Stop() {
  Retired retired;
  std::unique_lock lock(mutex_);
  EndCurrent(lock, retired);
}

void WaveTransport::Seek(std::uint64_t frame) {
  Retired retired;
  std::unique_lock lock(mutex_);
  EndCurrent(lock, retired);
  position_ = std::min(frame, element_->Frames());
  ++run_;
}

void WaveTransport::ReplaceElement(std::shared_ptr<WaveElement> element) {
  Retired retired;
  std::unique_lock lock(mutex_);
  if (element_ != nullptr) EndCurrent(lock, retired);
  element_ = std::move(element);
  position_ = std::min(position_, element_->Frames());
}

void WaveTransport::SetRecordingTap(std::shared_ptr<RecordingTap> tap) {
  std::lock_guard lock(mutex_);
  tap_ = std::move(tap);
}

TransportMode WaveTransport::Mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

std::uint64_t WaveTransport::Position() const {
  std::lock_guard lock(mutex_);
  if (record_ != nullptr) return record_->start + record_->written.load();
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

std::uint64_t WaveTransport::RemainingMixFrames() const {
  std::lock_guard lock(mutex_);
  if (play_ != nullptr) return play_->total - play_->done;
  if (record_ != nullptr && record_->mixNeeded != UINT64_MAX) return record_->mixNeeded - record_->pushed;
  return 0;
}

// Ends the play or recording under way or paused, without a notice. A
// recording is finished by the worker first, with the lock let go meanwhile
// (the render stops capturing as soon as the mode is no longer Recording).
void WaveTransport::EndCurrent(std::unique_lock<std::mutex>& lock, Retired& retired) {
  const bool active = mode_ != TransportMode::Stopped;
  mode_ = TransportMode::Stopped;
  pausedRecording_ = false;
  if (play_ != nullptr) {
    play_->cancelled = true;
    Retired::Keep(retired.play, std::move(play_));
    StartWorkerJob(nullptr, nullptr, retired);
  }
  if (record_ != nullptr) {
    const std::shared_ptr<RecordStream> stream = record_;
    stream->stopping = true;
    lock.unlock();
    Kick();
    {
      std::unique_lock worker(workerMutex_);
      workerProgress_.wait(worker, [&] { return stream->finished.load() || quit_; });
    }
    lock.lock();
    position_ = stream->start + stream->written.load();
    Retired::Keep(retired.record, std::move(record_));
  }
  if (active) ++run_;
}

void WaveTransport::EndRunLocked(unsigned noticeCode, bool noticeNow) {
  mode_ = TransportMode::Stopped;
  pausedRecording_ = false;
  if (play_ != nullptr) play_->cancelled = true;
  ++run_;
  heldNotice_.End(*notices_, noticeCode, noticeNow);
}

void WaveTransport::DeliverNotices() {
  std::lock_guard lock(mutex_);
  heldNotice_.Deliver(*notices_);
}

void WaveTransport::StartWorkerJob(std::shared_ptr<PlayStream> play, std::shared_ptr<RecordStream> record,
                                   Retired& retired) {
  {
    std::lock_guard lock(workerMutex_);
    Retired::Keep(retired.play, std::exchange(workerPlay_, std::move(play)));
    if (record != nullptr || workerRecord_ == nullptr || workerRecord_->finished) {
      Retired::Keep(retired.record, std::exchange(workerRecord_, std::move(record)));
    }
  }
  workerWake_.Post();
}

void WaveTransport::Kick() { workerWake_.Post(); }

// --- rendering and capture (the render thread) --------------------------------

bool WaveTransport::Busy() const {
  std::lock_guard lock(mutex_);
  return mode_ == TransportMode::Playing || mode_ == TransportMode::Recording;
}

bool WaveTransport::Render(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  if (mode_ != TransportMode::Playing) return false;
  PlayStream& s = *play_;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, s.total - s.done));
  if (waitForWorker_ && s.ring.Readable() < n) {
    Kick();
    std::unique_lock worker(workerMutex_);
    workerProgress_.wait_for(worker, kManualWait, [&] { return s.ring.Readable() >= n || s.failed.load(); });
  }
  const std::size_t got = s.ring.Read(out, n);
  s.done += got;
  position_ = std::min(s.to, s.from + s.done * s.rate / kMix);
  if (s.done == s.total) {
    position_ = s.to;
    play_.reset();  // the worker holds it too, so it is never freed here
    EndRunLocked(MCI_NOTIFY_SUCCESSFUL, false);
    return true;
  }
  if (got < n && s.failed && s.ring.Readable() == 0) {
    play_->cancelled = true;
    play_.reset();
    EndRunLocked(MCI_NOTIFY_FAILURE, false);
    return true;
  }
  if (s.ring.Writable() >= kRefillFrames && !s.kicked.exchange(true)) Kick();
  return false;
}

void WaveTransport::CaptureLost() {
  std::lock_guard lock(mutex_);
  if (record_ == nullptr) return;  // a paused take ends too
  record_->inputLost = true;
  if (!waitForWorker_ && !record_->kicked.exchange(true)) Kick();
}

bool WaveTransport::Capture(const float* in, std::size_t frames) {
  std::shared_ptr<RecordStream> stream;  // kept on the manual clock only, where the render may free
  {
    std::lock_guard lock(mutex_);
    if (mode_ != TransportMode::Recording) return false;
    RecordStream& s = *record_;
    if (s.complete) return false;
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(frames, s.mixNeeded - s.pushed));
    const std::size_t fitted = s.ring.Write(in, n);
    if (fitted < n) s.dropped += n - fitted;
    s.pushed += n;
    if (s.pushed == s.mixNeeded) s.complete = true;
    if (!waitForWorker_ && (s.complete || s.ring.Readable() >= kDrainFrames) && !s.kicked.exchange(true)) Kick();
    if (waitForWorker_) stream = record_;
  }
  if (waitForWorker_) {
    // The lock is let go while this waits: the worker takes it to end the recording.
    Kick();
    std::unique_lock worker(workerMutex_);
    workerProgress_.wait_for(worker, kManualWait, [&] {
      return stream->finished.load() ||
             (!stream->complete && stream->ring.Readable() == 0 && stream->drained == stream->pushed);
    });
  }
  return false;
}

// --- the worker -------------------------------------------------------------

void WaveTransport::WorkerLoop() {
  std::unique_lock lock(workerMutex_);
  while (!quit_) {
    const std::shared_ptr<PlayStream> play = workerPlay_;
    const std::shared_ptr<RecordStream> record = workerRecord_;
    lock.unlock();
    bool busy = false;
    if (play != nullptr) busy |= FillPlay(*play);
    if (record != nullptr && !record->finished) busy |= DrainRecording(*record);
    lock.lock();
    workerProgress_.notify_all();
    if (busy) continue;
    if (record != nullptr && record->finished && workerRecord_ == record) workerRecord_.reset();
    // A running recording's tap ticks once a second even when nothing comes.
    const bool ticking = record != nullptr && !record->finished && record->tap != nullptr;
    // A kick, a new job or the end posts the signal; one posted while this
    // worked makes the wait return at once.
    lock.unlock();
    if (ticking) {
      workerWake_.WaitFor(std::chrono::seconds(1));
    } else {
      workerWake_.Wait();
    }
    lock.lock();
  }
}

// Reads, converts and puts into the ring what room there is. True when it did some.
bool WaveTransport::FillPlay(PlayStream& s) {
  if (s.cancelled || s.failed || s.produced == s.total) return false;
  s.kicked = false;
  const std::size_t room = s.ring.Writable();
  const std::uint64_t left = s.total - s.produced;
  if (room < std::min<std::uint64_t>(left, 1024)) return false;
  const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>({room, left, kPiece}));
  const unsigned channels = s.element->Format().channels;
  elementFrames_.resize(kPiece * channels);
  stereo_.resize(kPiece * 2);
  if (s.resampler == nullptr) {
    const std::size_t got = s.element->ReadFloat(s.from + s.produced, elementFrames_.data(), n);
    ToStereo(elementFrames_.data(), channels, stereo_.data(), got);
    s.ring.Write(stereo_.data(), got);
    s.produced += got;
    if (got < n) s.failed = true;
    return true;
  }
  int pads = 0;
  while (s.resampler->Available() < n) {
    if (s.cancelled) return false;
    if (s.feedCursor < s.to) {
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, s.to - s.feedCursor));
      const std::size_t got = s.element->ReadFloat(s.feedCursor, elementFrames_.data(), want);
      if (got == 0) {
        // What the converter holds of the frames before the fault still plays.
        const std::size_t rest = s.resampler->Get(stereo_.data(), std::min(n, s.resampler->Available()));
        s.ring.Write(stereo_.data(), rest);
        s.produced += rest;
        s.failed = true;
        return true;
      }
      ToStereo(elementFrames_.data(), channels, stereo_.data(), got);
      s.resampler->Put(stereo_.data(), got);
      s.feedCursor += got;
    } else if (pads++ < kMaxPadRounds) {
      // The converter holds back the end of its input until more follows.
      s.resampler->PadSilence(kPiece);
    } else {
      s.failed = true;
      return true;
    }
  }
  s.resampler->Get(stereo_.data(), n);
  s.ring.Write(stereo_.data(), n);
  s.produced += n;
  return true;
}

// Moves what was captured into the element. True when it did some.
bool WaveTransport::DrainRecording(RecordStream& s) {
  s.kicked = false;
  if (!s.began) {
    s.began = true;
    if (s.tap != nullptr) s.tap->Began(*s.element, s.start);
  }
  bool did = false;
  stereo_.resize(kPiece * 2);
  while (!s.failed) {
    const std::size_t n = s.ring.Read(stereo_.data(), kPiece);
    if (n == 0) break;
    s.drained += n;
    WriteConverted(s, stereo_.data(), n);
    did = true;
  }
  // Frames the ring had no room for (the disk stalled for seconds) are kept as silence, so time stays true.
  const std::uint64_t dropped = s.dropped.load();
  while (!s.failed && s.droppedTaken < dropped) {
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, dropped - s.droppedTaken));
    std::fill_n(stereo_.begin(), n * 2, 0.0f);
    s.droppedTaken += n;
    s.drained += n;
    WriteConverted(s, stereo_.data(), n);
    did = true;
  }
  if (s.tap != nullptr && std::chrono::steady_clock::now() - s.lastTick >= std::chrono::milliseconds(500)) {
    s.tap->Tick();
    s.lastTick = std::chrono::steady_clock::now();
  }
  if (s.inputLost && s.ring.Readable() == 0) s.failed = true;
  if (s.failed || ((s.complete || s.stopping) && s.ring.Readable() == 0)) {
    FinishRecording(s);
    return true;
  }
  return did;
}

// Converts captured mix frames to the element's rate and stores them, up to
// what the captured count gives (and the recording's limit).
void WaveTransport::WriteConverted(RecordStream& s, const float* stereo, std::size_t frames) {
  const std::uint64_t target = std::min(s.drained * s.rate / kMix, s.limit);
  const WaveFormat& format = s.element->Format();
  std::vector<float> converted;
  if (s.resampler != nullptr) {
    s.resampler->Put(stereo, frames);
    converted.resize(kPiece * 2);
  }
  while (!s.failed && s.written < target) {
    std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, target - s.written));
    const float* from = stereo;
    if (s.resampler != nullptr) {
      n = s.resampler->Get(converted.data(), n);
      if (n == 0) return;  // the converter holds the rest until more follows
      from = converted.data();
    } else {
      stereo += n * 2;
    }
    elementFrames_.resize(n * format.channels);
    stored_.resize(n * format.StoredBytesPerFrame());
    FromStereo(from, elementFrames_.data(), format.channels, n);
    EncodeSamples(format.encoding, elementFrames_.data(), stored_.data(), n * format.channels);
    const std::uint64_t at = s.start + s.written;
    if (!s.element->WriteStored(at, stored_.data(), n)) {
      s.failed = true;
      return;
    }
    s.written += n;
    if (s.tap != nullptr && !s.tap->Stored(at, stored_.data(), n)) {
      s.failed = true;
      return;
    }
  }
}

// Writes the converter's tail, lets go of the capture device, and ends the
// run unless a command already ended it.
void WaveTransport::FinishRecording(RecordStream& s) {
  const std::uint64_t target = std::min(s.drained * s.rate / kMix, s.limit);
  for (int round = 0; !s.failed && s.resampler != nullptr && s.written < target && round < kMaxPadRounds; ++round) {
    s.resampler->PadSilence(kPiece);
    const float none[2] = {0.0f, 0.0f};
    WriteConverted(s, none, 0);
  }
  if (s.tap != nullptr) s.tap->Ended(s.element->Frames());
  engine_.ReleaseCapture();
  bool ended = false;
  {
    std::lock_guard lock(mutex_);
    if (record_.get() == &s && !s.stopping) {
      position_ = s.start + s.written;
      record_.reset();
      EndRunLocked(s.failed ? MCI_NOTIFY_FAILURE : MCI_NOTIFY_SUCCESSFUL);
      ended = true;
    }
    s.finished = true;
  }
  {
    std::lock_guard lock(workerMutex_);
    workerProgress_.notify_all();
  }
  if (ended) engine_.SignalEvent();
}
