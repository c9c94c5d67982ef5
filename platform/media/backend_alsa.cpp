// SPDX-License-Identifier: GPL-3.0-or-later
// The ALSA output: the engine renders on a thread of ours that the output
// pacer wakes once a block, when the device is down to its margin (see
// output_pacer.h): 30 wake-ups a second, and a mixer change is heard about
// 45 ms later, where SDL's double-buffered ALSA output would take up to three
// of its blocks.
//
// The capture device, opened only while the engine asks for it, is read on
// the same thread without blocking, just before each block is rendered, so a
// recording costs no wake-up of its own.
//
// At rest (audio_engine.h) the device is closed, so another program may have
// a card of its own, and the thread sleeps until the engine wakes; it opens
// the device again then. A device that will not open again (another program
// holds it) is stood in for by the clock, as the null output does, and tried
// again once a second, so plays go on in time.
#include <alsa/asoundlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/capture_feed.h"
#include "platform/media/output_pacer.h"
#include "platform/media/output_rest.h"
#include "platform/media/realtime_priority.h"

namespace {

constexpr unsigned kBufferMicroseconds = 250'000;  // room for the margin and a block, and more
constexpr unsigned kPeriodMicroseconds = 10'000;   // the card's own interrupts; we never poll them

// Sets a device up for 44100 Hz stereo float; "default" and plug devices
// convert for a card that takes something else.
bool Configure(snd_pcm_t* pcm, snd_pcm_uframes_t& bufferFrames, std::string& why) {
  snd_pcm_hw_params_t* hw = nullptr;
  snd_pcm_hw_params_alloca(&hw);
  unsigned rate = AudioEngine::kMixRate;
  unsigned buffer = kBufferMicroseconds;
  unsigned period = kPeriodMicroseconds;
  int dir = 0;
  int e = snd_pcm_hw_params_any(pcm, hw);
  if (e >= 0) e = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED);
  if (e >= 0) e = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_FLOAT);
  if (e >= 0) e = snd_pcm_hw_params_set_channels(pcm, hw, AudioEngine::kChannels);
  if (e >= 0) e = snd_pcm_hw_params_set_rate(pcm, hw, rate, 0);
  if (e >= 0) e = snd_pcm_hw_params_set_buffer_time_near(pcm, hw, &buffer, &dir);
  if (e >= 0) e = snd_pcm_hw_params_set_period_time_near(pcm, hw, &period, &dir);
  if (e >= 0) e = snd_pcm_hw_params(pcm, hw);
  if (e < 0) {
    why = std::string("44100 Hz stereo float: ") + snd_strerror(e);
    return false;
  }
  snd_pcm_uframes_t frames = 0;
  snd_pcm_hw_params_get_buffer_size(hw, &frames);
  if (frames < OutputPacer::Settings{}.leastMargin + 2 * OutputPacer::kBlockFrames) {
    why = "its buffer of " + std::to_string(frames) + " frames is too small";
    return false;
  }
  bufferFrames = frames;
  snd_pcm_sw_params_t* sw = nullptr;
  snd_pcm_sw_params_alloca(&sw);
  e = snd_pcm_sw_params_current(pcm, sw);
  if (e >= 0) e = snd_pcm_sw_params_set_start_threshold(pcm, sw, 1);
  if (e >= 0) e = snd_pcm_sw_params_set_avail_min(pcm, sw, frames);
  if (e >= 0) e = snd_pcm_sw_params(pcm, sw);
  if (e < 0) {
    why = std::string("its software settings: ") + snd_strerror(e);
    return false;
  }
  return true;
}

// The device name the settings give: an ALSA name ("default", "hw:1"), or
// the description an ALSA device list shows (as SDL lists them).
std::string AlsaName(const std::string& setting, bool capture) {
  if (setting.empty()) return "default";
  void** hints = nullptr;
  std::string found;
  if (snd_device_name_hint(-1, "pcm", &hints) == 0) {
    for (void** h = hints; *h != nullptr && found.empty(); ++h) {
      char* name = snd_device_name_get_hint(*h, "NAME");
      char* desc = snd_device_name_get_hint(*h, "DESC");
      char* io = snd_device_name_get_hint(*h, "IOID");
      const bool fits = io == nullptr || std::string(io) == (capture ? "Input" : "Output");
      if (fits && name != nullptr && desc != nullptr) {
        std::string d = desc;
        std::string firstLine = d.substr(0, d.find('\n'));
        std::replace(d.begin(), d.end(), '\n', ' ');
        if (setting == d || setting == firstLine) found = name;
      }
      free(name);
      free(desc);
      free(io);
    }
    snd_device_name_free_hint(hints);
  }
  return found.empty() ? setting : found;
}

snd_pcm_t* OpenPcm(const std::string& name, bool capture, snd_pcm_uframes_t& bufferFrames, std::string& report) {
  snd_pcm_t* pcm = nullptr;
  const int e = snd_pcm_open(&pcm, name.c_str(), capture ? SND_PCM_STREAM_CAPTURE : SND_PCM_STREAM_PLAYBACK,
                             capture ? SND_PCM_NONBLOCK : 0);
  std::string why;
  if (e < 0) {
    why = snd_strerror(e);
  } else if (!capture && (snd_pcm_type(pcm) == SND_PCM_TYPE_IOPLUG || snd_pcm_type(pcm) == SND_PCM_TYPE_EXTPLUG)) {
    // A sound server's plugin (PulseAudio, PipeWire): its delay report does
    // not hold up to pacing, and the server is better spoken to by its own
    // client, which SDL has.
    why = "a sound server's plugin; its own client is used";
    snd_pcm_close(pcm);
    pcm = nullptr;
  } else if (!Configure(pcm, bufferFrames, why)) {
    snd_pcm_close(pcm);
    pcm = nullptr;
  }
  if (pcm == nullptr)
    report += std::string("ALSA ") + (capture ? "capture" : "output") + " \"" + name + "\": " + why + "; ";
  return pcm;
}

class AlsaBackend final : public AudioBackend, private PacedOutput, private BlockFill {
 public:
  ~AlsaBackend() override {
    running_ = false;
    rest_.Close();
    if (thread_.joinable()) thread_.join();
    SetCaptureActive(false);
    if (pcm_ != nullptr) snd_pcm_close(pcm_);
  }

  bool Open(const AudioDeviceSettings& settings, std::string& report) {
    name_ = AlsaName(settings.output, false);
    snd_pcm_uframes_t buffer = 0;
    pcm_ = OpenPcm(name_, false, buffer, report);
    if (pcm_ == nullptr && name_ != "default") {
      name_ = "default";
      pcm_ = OpenPcm(name_, false, buffer, report);
    }
    if (pcm_ == nullptr) return false;
    bufferFrames_ = buffer;
    input_ = settings.input;
    // The margin may grow as far as the device's buffer leaves room for a
    // block beside it (dmix keeps a small one).
    OutputPacer::Settings pacing;
    pacing.mostMargin = std::min<std::size_t>(pacing.mostMargin, buffer - OutputPacer::kBlockFrames - 256);
    pacer_.emplace(static_cast<PacedOutput&>(*this), pacing);
    return true;
  }

  void Start(AudioRenderer& renderer) override {
    renderer_ = &renderer;
    running_ = true;
    thread_ = std::thread([this] {
      AskRealTimePriority();
      while (running_) {
        if (!renderer_->Awake()) {
          Rest();
          continue;
        }
        if (pcm_ == nullptr && !Reopen()) {
          StandIn();
          continue;
        }
        pacer_->Step(static_cast<BlockFill&>(*this));
        const auto t = pacer_->CurrentTiming();
        blocks_ = t.blocks;
        wakeups_ = t.wakeups;
        underruns_ = t.underruns;
        margin_ = t.marginFrames;
        changeToHeard_ = t.changeToHeard.count();
      }
      if (pcm_ != nullptr) snd_pcm_drop(pcm_);
    });
  }

  void Wake() override { rest_.Wake(); }

  std::string Name() const override { return "alsa " + name_; }
  std::optional<OutputPacer::Timing> PacerTiming() const override {
    OutputPacer::Timing t;
    t.blocks = blocks_;
    t.wakeups = wakeups_;
    t.underruns = underruns_;
    t.marginFrames = margin_;
    t.changeToHeard = std::chrono::nanoseconds(changeToHeard_.load());
    return t;
  }

  bool SetCaptureActive(bool active) override {
    std::lock_guard<std::mutex> lock(captureMutex_);
    if (!active) {
      if (capture_ != nullptr) snd_pcm_close(capture_);
      capture_ = nullptr;
      hasCapture_ = false;
      return true;
    }
    if (capture_ != nullptr) return true;
    std::string report;
    const std::string name = AlsaName(input_, true);
    snd_pcm_uframes_t buffer = 0;
    snd_pcm_t* capture = OpenPcm(name, true, buffer, report);
    if (capture == nullptr && name != "default") capture = OpenPcm("default", true, buffer, report);
    if (capture == nullptr) return false;
    snd_pcm_start(capture);
    flushCapture_ = true;  // what an earlier capture left is not this recording's
    capture_ = capture;
    hasCapture_ = true;
    return true;
  }
  bool HasCapture() const override { return hasCapture_; }

 private:
  // --- rest ----------------------------------------------------------------
  void Rest() {
    if (pcm_ != nullptr) {
      snd_pcm_drop(pcm_);
      snd_pcm_close(pcm_);
      pcm_ = nullptr;
    }
    rest_.Wait(*renderer_);
  }

  // The device as it was opened first; false when it would not open.
  bool Reopen() {
    const auto now = Clock::now();
    if (now < nextReopen_) return false;
    std::string report;
    snd_pcm_uframes_t buffer = 0;
    pcm_ = OpenPcm(name_, false, buffer, report);
    if (pcm_ == nullptr || buffer < bufferFrames_) {
      if (pcm_ != nullptr) snd_pcm_close(pcm_);
      pcm_ = nullptr;
      nextReopen_ = now + std::chrono::seconds(1);
      standInNext_ = now;
      return false;
    }
    pacer_->Stopped();
    return true;
  }

  // One block in the clock's time, heard by nobody, while the device is away.
  void StandIn() {
    Fill(standIn_.data(), OutputPacer::kBlockFrames);
    standInNext_ += std::chrono::nanoseconds(1'000'000'000LL * OutputPacer::kBlockFrames / AudioEngine::kMixRate);
    std::this_thread::sleep_until(standInNext_);
  }

  // --- PacedOutput ---------------------------------------------------------
  long Delay() override {
    snd_pcm_sframes_t delay = 0;
    const int e = snd_pcm_delay(pcm_, &delay);
    if (e < 0 || snd_pcm_state(pcm_) == SND_PCM_STATE_XRUN) {
      snd_pcm_recover(pcm_, e < 0 ? e : -EPIPE, 1);
      return -1;
    }
    if (snd_pcm_state(pcm_) != SND_PCM_STATE_RUNNING) return 0;
    return static_cast<long>(std::max<snd_pcm_sframes_t>(delay, 0));
  }
  bool Write(const float* frames, std::size_t count) override {
    bool clean = true;
    while (count > 0 && running_) {
      const snd_pcm_sframes_t n = snd_pcm_writei(pcm_, frames, count);
      if (n < 0) {
        clean = false;
        if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
        continue;
      }
      frames += n * AudioEngine::kChannels;
      count -= static_cast<std::size_t>(n);
    }
    return clean;
  }
  Clock::time_point Now() override { return Clock::now(); }
  void SleepUntil(Clock::time_point when) override { std::this_thread::sleep_until(when); }

  // --- BlockFill -----------------------------------------------------------
  void Fill(float* out, std::size_t frames) override { feed_.Render(*renderer_, out, frames, ReadCapture()); }

  // Moves what the capture device holds into the FIFO; never waits: while
  // the engine's owner opens or closes it, this block goes without.
  bool ReadCapture() {
    std::unique_lock<std::mutex> lock(captureMutex_, std::try_to_lock);
    if (!lock.owns_lock() || capture_ == nullptr) return false;
    if (flushCapture_) {
      flushCapture_ = false;
      feed_.Flush();
    }
    for (;;) {
      const snd_pcm_sframes_t n = snd_pcm_readi(capture_, captured_, AudioEngine::kBlockFrames);
      if (n == -EAGAIN || n == 0) break;
      if (n < 0) {
        if (snd_pcm_recover(capture_, static_cast<int>(n), 1) < 0) break;
        snd_pcm_start(capture_);
        break;
      }
      feed_.Push(captured_, static_cast<std::size_t>(n));
    }
    return true;
  }

  std::string name_;
  std::string input_;
  snd_pcm_t* pcm_ = nullptr;
  AudioRenderer* renderer_ = nullptr;
  std::atomic<bool> running_{false};
  std::thread thread_;
  OutputRest rest_;
  snd_pcm_uframes_t bufferFrames_ = 0;  // of the first open; a reopen must give as much
  Clock::time_point nextReopen_{};
  Clock::time_point standInNext_{};
  std::vector<float> standIn_ = std::vector<float>(OutputPacer::kBlockFrames * AudioEngine::kChannels);

  std::mutex captureMutex_;  // the owner holds it to open and close; the device thread only tries it
  snd_pcm_t* capture_ = nullptr;
  bool flushCapture_ = false;
  std::atomic<bool> hasCapture_{false};
  CaptureFeed feed_;  // the device thread's
  float captured_[AudioEngine::kBlockFrames * AudioEngine::kChannels] = {};

  std::optional<OutputPacer> pacer_;
  std::atomic<std::uint64_t> blocks_{0}, wakeups_{0}, underruns_{0};
  std::atomic<std::size_t> margin_{0};
  std::atomic<std::int64_t> changeToHeard_{0};
};

}  // namespace

std::unique_ptr<AudioBackend> OpenAlsaBackend(const AudioDeviceSettings& settings, std::string& report) {
  auto backend = std::make_unique<AlsaBackend>();
  if (!backend->Open(settings, report)) return nullptr;
  return backend;
}
