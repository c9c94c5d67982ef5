// SPDX-License-Identifier: GPL-3.0-or-later
// The engine. Sections: making one; sources and sinks; one block; waiting;
// capture; render statistics; the manual clock.
#include "platform/media/audio_engine.h"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/mci/mci_notice.h"
#include "platform/media/record_route.h"

namespace {

// Only the three playback lines have a buffer. The enumerator's value is the index into lines_,
// and RenderBlock lists its gains in the same order, so the two must stay in step.
std::size_t LineIndex(AudioLine line) {
  assert(line == AudioLine::Wave || line == AudioLine::Midi || line == AudioLine::Cd);
  return static_cast<std::size_t>(line);
}

float Clip(float x) { return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x); }

// Adds to what is already there, so the caller clears the target first.
void AddScaled(float* into, const float* from, StereoGain gain, std::size_t frames) {
  for (std::size_t f = 0; f < frames; ++f) {
    into[2 * f] += from[2 * f] * gain.left;
    into[2 * f + 1] += from[2 * f + 1] * gain.right;
  }
}

}  // namespace

// --- making one -------------------------------------------------------------

std::shared_ptr<AudioEngine> AudioEngine::CreateManual() {
  return std::shared_ptr<AudioEngine>(new AudioEngine(nullptr));
}

std::shared_ptr<AudioEngine> AudioEngine::CreateForDevices(const AudioDeviceSettings& settings, std::string* report) {
  std::string tried;
  std::unique_ptr<AudioBackend> backend = OpenAudioBackend(settings, tried);
  if (report != nullptr) *report = tried;
  std::shared_ptr<AudioEngine> engine(new AudioEngine(std::move(backend)));
  // The thread gets a raw pointer because a shared_ptr would keep the engine alive, and the
  // destructor that stops the thread would never run.
  engine->noticeThread_ = std::thread([raw = engine.get()] { raw->NoticeLoop(); });
  engine->backend_->Start(*engine);
  return engine;
}

AudioEngine::AudioEngine(std::unique_ptr<AudioBackend> backend)
    : backend_(std::move(backend)), graph_(std::make_unique<Graph>()) {
  published_.store(graph_.get());
  scratch_.resize(kBlockFrames * kChannels);
  for (auto& line : lines_) line.resize(kBlockFrames * kChannels);
  bus_.resize(kBlockFrames * kChannels);
}

AudioEngine::~AudioEngine() {
  // The device thread must be gone before the state it renders from.
  backend_.reset();
  if (noticeThread_.joinable()) {
    quitNotices_.store(true);
    noticeWake_.Post();
    noticeThread_.join();
  }
}

std::string AudioEngine::BackendName() const { return backend_ == nullptr ? "manual" : backend_->Name(); }

std::optional<OutputPacer::Timing> AudioEngine::PacerTiming() const {
  return backend_ == nullptr ? std::nullopt : backend_->PacerTiming();
}

std::uint64_t AudioEngine::FramesRendered() const { return framesRendered_.load(std::memory_order_relaxed); }

// --- sources and sinks ------------------------------------------------------

// A change copies the list, publishes the copy for the render thread's next
// block and frees the old one here, once no block can still be reading it:
// the render thread takes no lock for the list, and never frees a source.
void AudioEngine::Publish(std::unique_ptr<Graph> next) {
  published_.store(next.get());
  const std::uint64_t pass = renderPass_.load();
  if (pass % 2 == 1) {
    // A block under way may have loaded the old list; it ends within its own span.
    while (renderPass_.load() == pass) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  graph_ = std::move(next);
}

void AudioEngine::AddSource(std::shared_ptr<EngineSource> source) {
  source->SetWaker(this);
  const bool busy = source->Busy();
  {
    std::lock_guard lock(graphMutex_);
    auto next = std::make_unique<Graph>(*graph_);
    next->sources.push_back(std::move(source));
    Publish(std::move(next));
  }
  if (busy) Wake();
}

void AudioEngine::RemoveSource(const EngineSource* source) {
  std::shared_ptr<EngineSource> removed;  // let go of after the lock
  std::lock_guard lock(graphMutex_);
  auto next = std::make_unique<Graph>(*graph_);
  for (const auto& s : next->sources) {
    if (s.get() == source) {
      s->SetWaker(nullptr);
      removed = s;
    }
  }
  std::erase_if(next->sources, [source](const auto& s) { return s.get() == source; });
  Publish(std::move(next));
}

void AudioEngine::AddSink(std::shared_ptr<EngineSink> sink) {
  std::lock_guard lock(graphMutex_);
  auto next = std::make_unique<Graph>(*graph_);
  next->sinks.push_back(std::move(sink));
  Publish(std::move(next));
}

void AudioEngine::RemoveSink(const EngineSink* sink) {
  std::lock_guard lock(graphMutex_);
  auto next = std::make_unique<Graph>(*graph_);
  std::erase_if(next->sinks, [sink](const auto& s) { return s.get() == sink; });
  Publish(std::move(next));
}

std::vector<std::shared_ptr<EngineSource>> AudioEngine::Sources() const {
  std::lock_guard lock(graphMutex_);
  return graph_->sources;
}

// --- one block --------------------------------------------------------------

void AudioEngine::Render(float* out, const float* capture, std::size_t frames) {
  const auto start = std::chrono::steady_clock::now();
  const std::size_t total = frames;
  bool event = false;
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlockFrames);
    event |= RenderBlock(out, capture, n);
    out += n * kChannels;
    if (capture != nullptr) capture += n * kChannels;
    frames -= n;
  }
  if (event) {
    // Counted here and told by the notice thread, which wakes the waiters:
    // a semaphore's post takes no lock.
    events_.fetch_add(1);
    if (!ManualClock()) noticeWake_.Post();
  }
  const auto took = static_cast<std::uint64_t>(
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start).count());
  statCalls_.fetch_add(1, std::memory_order_relaxed);
  if (took > total * 1'000'000'000ULL / kMixRate) statLate_.fetch_add(1, std::memory_order_relaxed);
  std::uint64_t worst = statWorst_.load(std::memory_order_relaxed);
  while (took > worst && !statWorst_.compare_exchange_weak(worst, took, std::memory_order_relaxed)) {
  }
}

bool AudioEngine::RenderBlock(float* out, const float* capture, std::size_t frames) {
  // Odd while the block runs: a writer that swapped the list waits for it to end before it frees the old one.
  renderPass_.fetch_add(1);
  const Graph& graph = *published_.load();
  bool event = false;
  bool busy = captureHeld_.load(std::memory_order_relaxed) > 0;
  const std::size_t samples = frames * kChannels;
  for (auto& line : lines_) std::fill_n(line.begin(), samples, 0.0f);

  for (const auto& source : graph.sources) {
    std::fill_n(scratch_.begin(), samples, 0.0f);
    event |= source->Render(scratch_.data(), frames);
    busy = busy || source->Busy();
    float* line = lines_[LineIndex(source->Line())].data();
    for (std::size_t i = 0; i < samples; ++i) line[i] += scratch_[i];
  }
  if (busy) {
    idleFrames_.store(0, std::memory_order_relaxed);
  } else if (idleFrames_.load(std::memory_order_relaxed) < kRestFrames) {
    idleFrames_.fetch_add(frames, std::memory_order_relaxed);
  }

  const StereoGain lineGain[3] = {GetLineGain(AudioLine::Wave), GetLineGain(AudioLine::Midi),
                                  GetLineGain(AudioLine::Cd)};
  std::fill_n(out, samples, 0.0f);
  for (std::size_t l = 0; l < 3; ++l) AddScaled(out, lines_[l].data(), lineGain[l], frames);
  const StereoGain master = GetMasterGain();
  for (std::size_t f = 0; f < frames; ++f) {
    out[2 * f] = Clip(out[2 * f] * master.left);
    out[2 * f + 1] = Clip(out[2 * f + 1] * master.right);
  }
  effectStage_.Process(out, frames);

  if (!graph.sinks.empty()) {
    const RecordRoute route = GetRecordRoute();
    float* bus = bus_.data();
    std::fill_n(bus, samples, 0.0f);
    if (capture != nullptr && route.line) AddScaled(bus, capture, GetLineGain(AudioLine::Line), frames);
    if (capture != nullptr && route.mic) AddScaled(bus, capture, GetLineGain(AudioLine::Mic), frames);
    if (route.midi) AddScaled(bus, lines_[LineIndex(AudioLine::Midi)].data(), lineGain[1], frames);
    if (route.cd) AddScaled(bus, lines_[LineIndex(AudioLine::Cd)].data(), lineGain[2], frames);
    for (const auto& sink : graph.sinks) event |= sink->Capture(bus, frames);
  }
  framesRendered_.fetch_add(frames, std::memory_order_relaxed);
  renderPass_.fetch_add(1);
  return event;
}

// --- waiting ----------------------------------------------------------------

bool AudioEngine::RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames) {
  if (ManualClock()) {
    std::uint64_t rendered = 0;
    while (!done()) {
      if (rendered >= maxFrames || waitsEnded_.load()) return false;
      RenderFrames(kBlockFrames);
      rendered += kBlockFrames;
    }
    return true;
  }
  // Long enough for the frames asked for, and two seconds more for a device
  // that is slow to start; while the device keeps rendering (a drive that is
  // late makes a play last longer), the wait goes on two seconds at a time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2) +
                  std::chrono::microseconds(maxFrames * 1'000'000 / kMixRate);
  std::uint64_t framesAtDeadline = FramesRendered();
  while (true) {
    const std::uint64_t seen = events_.load();
    if (done()) {
      DeliverNotices();  // what ended is told before the waiter goes on
      return true;
    }
    if (waitsEnded_.load()) return false;
    std::unique_lock lock(eventMutex_);
    if (eventCondition_.wait_until(lock, deadline, [&] { return events_.load() != seen || waitsEnded_.load(); }))
      continue;
    lock.unlock();
    const std::uint64_t frames = FramesRendered();
    if (frames == framesAtDeadline) return done();
    framesAtDeadline = frames;
    deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  }
}

void AudioEngine::DeliverNotices() {
  NoticeBatch notices;  // posted after the sources' locks are let go of
  for (const auto& source : Sources()) source->DeliverNotices();
}

void AudioEngine::NoticeLoop() {
  while (true) {
    noticeWake_.Wait();
    if (quitNotices_.load()) break;
    DeliverNotices();
    // The waiters look again: what ended is told by now.
    { std::lock_guard lock(eventMutex_); }
    eventCondition_.notify_all();
  }
}

void AudioEngine::SignalEvent() {
  {
    // The count moves under the mutex although it is atomic; otherwise a waiter that had just
    // tested its condition could fall asleep after the notification and miss it.
    std::lock_guard lock(eventMutex_);
    events_.fetch_add(1);
  }
  eventCondition_.notify_all();
}

void AudioEngine::EndWaits() {
  {
    std::lock_guard lock(eventMutex_);
    waitsEnded_ = true;
  }
  eventCondition_.notify_all();
}

// --- rest -------------------------------------------------------------------

bool AudioEngine::Awake() const { return idleFrames_.load(std::memory_order_relaxed) < kRestFrames; }

void AudioEngine::Wake() {
  // The store comes before the backend looks, so a device deciding to rest
  // just now sees it (the backend checks Awake under its own lock).
  idleFrames_.store(0, std::memory_order_relaxed);
  if (backend_ != nullptr) backend_->Wake();
}

// --- capture ------------------------------------------------------------------

void AudioEngine::CaptureLost() {
  std::vector<std::shared_ptr<EngineSink>> sinks;
  {
    std::lock_guard lock(graphMutex_);
    sinks = graph_->sinks;
  }
  for (const auto& sink : sinks) sink->CaptureLost();
}

void AudioEngine::HoldCapture() {
  std::lock_guard lock(captureMutex_);
  captureHeld_.store(captureHolds_ + 1, std::memory_order_relaxed);
  if (captureHolds_++ == 0) {
    Wake();  // the capture input is read on the output's thread
    if (backend_ != nullptr) backend_->SetCaptureActive(true);
  }
}

void AudioEngine::ReleaseCapture() {
  std::lock_guard lock(captureMutex_);
  assert(captureHolds_ > 0);
  captureHeld_.store(captureHolds_ - 1, std::memory_order_relaxed);
  if (--captureHolds_ == 0 && backend_ != nullptr) backend_->SetCaptureActive(false);
}

bool AudioEngine::CaptureOpen() const {
  std::lock_guard lock(captureMutex_);
  // A backend is asked for the real state, since a hold does not prove that the device opened. On
  // the manual clock a hold is enough.
  return backend_ != nullptr ? backend_->HasCapture() : captureHolds_ > 0;
}

// --- render statistics --------------------------------------------------------

AudioEngine::RenderStats AudioEngine::Stats() const { return {statCalls_.load(), statLate_.load(), statWorst_.load()}; }

void AudioEngine::ResetStats() {
  statCalls_ = 0;
  statLate_ = 0;
  statWorst_ = 0;
}

// --- the manual clock -------------------------------------------------------

void AudioEngine::RenderFrames(std::size_t frames) {
  assert(ManualClock() && "RenderFrames drives only the manual clock");
  std::vector<float> out(kBlockFrames * kChannels);
  std::vector<float> capture(kBlockFrames * kChannels);
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlockFrames);
    {
      std::lock_guard lock(manualMutex_);
      const std::size_t take = std::min(injected_.size(), n * kChannels);
      std::copy_n(injected_.begin(), take, capture.begin());
      std::fill(capture.begin() + static_cast<std::ptrdiff_t>(take), capture.end(), 0.0f);
      injected_.erase(injected_.begin(), injected_.begin() + static_cast<std::ptrdiff_t>(take));
    }
    Render(out.data(), capture.data(), n);
    DeliverNotices();
    {
      std::lock_guard lock(manualMutex_);
      if (keepOutput_)
        output_.insert(output_.end(), out.begin(), out.begin() + static_cast<std::ptrdiff_t>(n * kChannels));
    }
    frames -= n;
  }
}

void AudioEngine::InjectCapture(const float* stereo, std::size_t frames) {
  std::lock_guard lock(manualMutex_);
  injected_.insert(injected_.end(), stereo, stereo + frames * kChannels);
}

std::vector<float> AudioEngine::TakeRenderedOutput() {
  std::lock_guard lock(manualMutex_);
  std::vector<float> taken;
  taken.swap(output_);
  return taken;
}

void AudioEngine::KeepRenderedOutput(bool keep) {
  std::lock_guard lock(manualMutex_);
  keepOutput_ = keep;
  if (!keep) output_.clear();
}
