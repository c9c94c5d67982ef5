// SPDX-License-Identifier: GPL-3.0-or-later
// The output through the desktop's sound server (the PulseAudio protocol,
// which PipeWire serves too), as a named client: "JOV300 Sound Utility" with
// its icon, a playback stream "Playback" and, while a recording holds it, a
// capture stream "Recording", both of the role "music".
//
// The engine renders in the stream's write callback, on the server
// connection's thread, when the server asks for a piece: the stream keeps
// kTargetFrames in flight and asks for kRequestFrames at a time, so a change
// in the mix is heard within about the target (45 ms) and the thread wakes
// about 67 times a second while it plays. The capture stream's read callback runs on the same thread
// and feeds the capture input that goes with each block.
//
// Rest: when the engine is no longer awake the stream is corked and flushed,
// so the server sees it paused (the sink may go idle and suspend) and nothing
// wakes for it; Wake uncorks it and the server asks for sound at once.
//
// When the server goes away the engine goes on in the clock's time on a
// thread of ours (heard by nobody), so plays and their notices go on; a
// recording loses its input and ends. When the server is back the stream is
// made again.
//
// Sections: opening; the playback stream; rest; capture; the server coming
// and going.
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/audio_engine.h"
#include "platform/media/capture_feed.h"
#include "platform/media/output_rest.h"
#include "platform/soundserver/server_devices.h"
#include "platform/soundserver/sound_server.h"

namespace {

constexpr std::size_t kFrameBytes = sizeof(float) * AudioEngine::kChannels;
// The server sets the sink's own latency to about (target - request) / 2:
// 15 ms here, so it neither wakes too often nor lags a change of the mix.
constexpr std::size_t kRequestFrames = 662;                // 15 ms
constexpr std::size_t kTargetFrames = 3 * kRequestFrames;  // 45 ms
// A stream that runs dry (a machine too busy to render in time) keeps 15 ms
// more in flight each time, up to this.
constexpr std::size_t kMostTargetFrames = 10 * kRequestFrames;  // 150 ms
constexpr std::size_t kCaptureFragmentFrames = 1470;
constexpr auto kAnswerLimit = std::chrono::milliseconds(1500);

const pa_sample_spec kSpec = {PA_SAMPLE_FLOAT32NE, AudioEngine::kMixRate, AudioEngine::kChannels};

class PulseBackend final : public AudioBackend, private SoundServer::Listener {
 public:
  ~PulseBackend() override {
    if (server_ == nullptr) return;
    server_->RemoveListener(this);
    {
      SoundServer::Lock lock(*server_);
      DropStreams();
      if (fill_ != nullptr) {
        pa_mainloop_api* api = pa_threaded_mainloop_get_api(server_->MainLoop());
        api->defer_free(fill_);
      }
    }
    StopStandIn();
  }

  // --- opening -------------------------------------------------------------

  bool Open(const AudioDeviceSettings& settings, std::string& report) {
    server_ = SoundServer::Shared();
    if (!server_->WaitForAnswer(kAnswerLimit)) {
      report += "sound server: none answers; ";
      server_.reset();
      return false;
    }
    // A setting that names one of the server's sinks plays there; one that
    // names no sink of the server means a device outside it (ALSA's).
    if (!settings.output.empty()) {
      sink_ = FindServerDevice(ListServerDevices(*server_, false), settings.output);
      if (sink_.empty()) {
        report += "sound server: no sink \"" + settings.output + "\"; ";
        server_.reset();
        return false;
      }
    }
    source_ = FindServerDevice(ListServerDevices(*server_, true), settings.input);
    serverName_ = server_->ServerName();
    return true;
  }

  void Start(AudioRenderer& renderer) override {
    renderer_ = &renderer;
    server_->AddListener(this);  // makes the stream now, the server being up
    SoundServer::Lock lock(*server_);
    if (playback_ == nullptr && !standIn_.joinable()) StartStandIn();
  }

  std::string Name() const override {
    return "server " + (sink_.empty() ? std::string("default") : sink_) + " (" + serverName_ + ")";
  }

  // --- rest ------------------------------------------------------------------

  void Wake() override {
    rest_.Wake();
    if (!corked_.load()) return;
    SoundServer::Lock lock(*server_);
    Uncork();
  }

  // --- capture -----------------------------------------------------------------

  bool SetCaptureActive(bool active) override {
    SoundServer::Lock lock(*server_);
    captureWanted_ = active;
    if (!active) {
      DropRecord();
      return true;
    }
    if (record_ != nullptr) return true;
    pa_context* context = server_->Context();
    if (context == nullptr) return false;
    MakeRecord(context);
    // Waits for the server's answer, so a recording knows at once whether it hears anything.
    while (record_ != nullptr && pa_stream_get_state(record_) == PA_STREAM_CREATING) {
      pa_threaded_mainloop_wait(server_->MainLoop());
    }
    if (record_ == nullptr || pa_stream_get_state(record_) != PA_STREAM_READY) {
      DropRecord();
      return false;
    }
    return true;
  }

  bool HasCapture() const override { return hasCapture_.load(); }

  // --- other devices -------------------------------------------------------------

  bool SwitchesDevices() const override { return true; }

  // Devices of this server only: a setting naming none of its sinks or
  // sources means a device outside it, which only a new start can open.
  bool UseDevices(const AudioDeviceSettings& settings) override {
    std::string sink;
    std::string source;
    if (!settings.output.empty()) {
      sink = FindServerDevice(ListServerDevices(*server_, false), settings.output);
      if (sink.empty()) return false;
    }
    if (!settings.input.empty()) {
      source = FindServerDevice(ListServerDevices(*server_, true), settings.input);
      if (source.empty()) return false;
    }
    const ServerDefaults defaults = ReadServerDefaults(*server_);
    SoundServer::Lock lock(*server_);
    sink_ = sink;
    source_ = source;
    pa_context* context = server_->Context();
    if (context == nullptr) return true;  // the streams are made on these when the server is back
    const std::string& toSink = sink.empty() ? defaults.sink : sink;
    if (playback_ != nullptr && !toSink.empty()) {
      Forget(pa_context_move_sink_input_by_name(context, pa_stream_get_index(playback_), toSink.c_str(), nullptr,
                                                nullptr));
    }
    const std::string& toSource = source.empty() ? defaults.source : source;
    if (record_ != nullptr && !toSource.empty()) {
      Forget(pa_context_move_source_output_by_name(context, pa_stream_get_index(record_), toSource.c_str(), nullptr,
                                                   nullptr));
    }
    return true;
  }

 private:
  // A move runs on the server by itself; nothing waits for its answer.
  static void Forget(pa_operation* operation) {
    if (operation != nullptr) pa_operation_unref(operation);
  }

  // --- the playback stream ---------------------------------------------------

  void MakePlayback(pa_context* context) {
    pa_proplist* properties = server_->StreamProperties("Playback", "music");
    playback_ = pa_stream_new_with_proplist(context, "Playback", &kSpec, nullptr, properties);
    pa_proplist_free(properties);
    if (playback_ == nullptr) return;
    pa_stream_set_write_callback(playback_, &PulseBackend::OnWrite, this);
    pa_stream_set_state_callback(playback_, &PulseBackend::OnPlaybackState, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(targetFrames_ * kFrameBytes);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(kRequestFrames * kFrameBytes);
    attr.fragsize = static_cast<std::uint32_t>(-1);
    pa_stream_set_underflow_callback(playback_, &PulseBackend::OnUnderflow, this);
    const bool resting = !renderer_->Awake();
    corked_ = resting;
    auto flags = static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | (resting ? PA_STREAM_START_CORKED : 0));
    if (pa_stream_connect_playback(playback_, sink_.empty() ? nullptr : sink_.c_str(), &attr, flags, nullptr, nullptr) <
        0) {
      DropPlayback();
    }
  }

  void DropPlayback() {
    if (playback_ == nullptr) return;
    pa_stream_set_write_callback(playback_, nullptr, nullptr);
    pa_stream_set_underflow_callback(playback_, nullptr, nullptr);
    pa_stream_set_state_callback(playback_, nullptr, nullptr);
    pa_stream_disconnect(playback_);
    pa_stream_unref(playback_);
    playback_ = nullptr;
  }

  // The server asks for bytes: the engine renders them, unless it rests.
  static void OnWrite(pa_stream* stream, std::size_t bytes, void* data) {
    auto* self = static_cast<PulseBackend*>(data);
    if (!self->renderer_->Awake()) {
      if (!self->corked_.exchange(true)) {
        // What is still queued is the silence of the last seconds: dropped,
        // so a wake is heard at once.
        pa_operation* op = pa_stream_cork(stream, 1, nullptr, nullptr);
        if (op != nullptr) pa_operation_unref(op);
        op = pa_stream_flush(stream, nullptr, nullptr);
        if (op != nullptr) pa_operation_unref(op);
      }
      return;
    }
    while (bytes >= kFrameBytes) {
      void* buffer = nullptr;
      std::size_t size = bytes;
      if (pa_stream_begin_write(stream, &buffer, &size) < 0 || buffer == nullptr) return;
      const std::size_t frames = std::min(size, bytes) / kFrameBytes;
      if (frames == 0) {
        pa_stream_cancel_write(stream);
        return;
      }
      self->feed_.Render(*self->renderer_, static_cast<float*>(buffer), frames, self->record_ != nullptr);
      pa_stream_write(stream, buffer, frames * kFrameBytes, nullptr, 0, PA_SEEK_RELATIVE);
      bytes -= frames * kFrameBytes;
    }
  }

  // The stream ran dry: the server played silence for want of sound. It keeps
  // more in flight from now on, so a busy machine is not heard stuttering.
  static void OnUnderflow(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseBackend*>(data);
    if (self->corked_.load() || self->targetFrames_ >= kMostTargetFrames) return;
    self->targetFrames_ += kRequestFrames;
    pa_buffer_attr attr = *pa_stream_get_buffer_attr(stream);
    attr.tlength = static_cast<std::uint32_t>(self->targetFrames_ * kFrameBytes);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(kRequestFrames * kFrameBytes);
    pa_operation* op = pa_stream_set_buffer_attr(stream, &attr, nullptr, nullptr);
    if (op != nullptr) pa_operation_unref(op);
  }

  // Under the server's lock. A stream still being made is uncorked once it is
  // ready (OnPlaybackState): the server refuses it before.
  void Uncork() {
    if (playback_ == nullptr || pa_stream_get_state(playback_) != PA_STREAM_READY) return;
    if (!corked_.exchange(false)) return;
    pa_operation* op = pa_stream_cork(playback_, 0, nullptr, nullptr);
    if (op != nullptr) pa_operation_unref(op);
    // The server asked for sound while the stream rested and asks no more
    // until that is written: the server's thread writes it now.
    pa_mainloop_api* api = pa_threaded_mainloop_get_api(server_->MainLoop());
    if (fill_ == nullptr) fill_ = api->defer_new(api, &PulseBackend::OnFill, this);
    api->defer_enable(fill_, 1);
  }

  static void OnFill(pa_mainloop_api* api, pa_defer_event* event, void* data) {
    auto* self = static_cast<PulseBackend*>(data);
    api->defer_enable(event, 0);
    if (self->playback_ == nullptr || pa_stream_get_state(self->playback_) != PA_STREAM_READY) return;
    const std::size_t writable = pa_stream_writable_size(self->playback_);
    if (writable != static_cast<std::size_t>(-1) && writable > 0) OnWrite(self->playback_, writable, self);
  }

  // A sink that goes away (unplugged) takes the stream with it: play on the default.
  static void OnPlaybackState(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseBackend*>(data);
    if (pa_stream_get_state(stream) == PA_STREAM_READY && self->renderer_->Awake()) self->Uncork();
    if (pa_stream_get_state(stream) != PA_STREAM_FAILED) return;
    pa_context* context = pa_stream_get_context(stream);
    self->DropPlayback();
    if (pa_context_get_state(context) != PA_CONTEXT_READY) return;
    self->sink_.clear();
    self->MakePlayback(context);
  }

  // --- capture ---------------------------------------------------------------

  void MakeRecord(pa_context* context) {
    pa_proplist* properties = server_->StreamProperties("Recording", "music");
    record_ = pa_stream_new_with_proplist(context, "Recording", &kSpec, nullptr, properties);
    pa_proplist_free(properties);
    if (record_ == nullptr) return;
    pa_stream_set_read_callback(record_, &PulseBackend::OnRead, this);
    pa_stream_set_state_callback(record_, &PulseBackend::OnRecordState, this);
    pa_buffer_attr attr;
    attr.maxlength = static_cast<std::uint32_t>(-1);
    attr.tlength = static_cast<std::uint32_t>(-1);
    attr.prebuf = static_cast<std::uint32_t>(-1);
    attr.minreq = static_cast<std::uint32_t>(-1);
    attr.fragsize = static_cast<std::uint32_t>(kCaptureFragmentFrames * kFrameBytes);
    feed_.Flush();  // the playback callback does not run meanwhile: the lock is held
    if (pa_stream_connect_record(record_, source_.empty() ? nullptr : source_.c_str(), &attr,
                                 PA_STREAM_ADJUST_LATENCY) < 0) {
      DropRecord();
    }
  }

  void DropRecord() {
    hasCapture_ = false;
    if (record_ == nullptr) return;
    pa_stream_set_read_callback(record_, nullptr, nullptr);
    pa_stream_set_state_callback(record_, nullptr, nullptr);
    pa_stream_disconnect(record_);
    pa_stream_unref(record_);
    record_ = nullptr;
  }

  static void OnRead(pa_stream* stream, std::size_t, void* data) {
    auto* self = static_cast<PulseBackend*>(data);
    const void* frames = nullptr;
    std::size_t bytes = 0;
    while (pa_stream_readable_size(stream) > 0 && pa_stream_peek(stream, &frames, &bytes) == 0 && bytes > 0) {
      if (frames != nullptr) {
        self->feed_.Push(static_cast<const float*>(frames), bytes / kFrameBytes);
      } else {
        self->silence_.assign(bytes / sizeof(float), 0.0f);  // a hole the server reports
        self->feed_.Push(self->silence_.data(), bytes / kFrameBytes);
      }
      pa_stream_drop(stream);
    }
  }

  static void OnRecordState(pa_stream* stream, void* data) {
    auto* self = static_cast<PulseBackend*>(data);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    self->hasCapture_ = state == PA_STREAM_READY;
    if (state == PA_STREAM_FAILED && self->captureWanted_) {
      self->DropRecord();
      self->renderer_->CaptureLost();
    }
    pa_threaded_mainloop_signal(self->server_->MainLoop(), 0);
  }

  // --- the server coming and going ---------------------------------------------

  void ServerUp(pa_context* context) override {
    StopStandIn();
    MakePlayback(context);
  }

  void ServerDown() override {
    const bool hadCapture = record_ != nullptr;
    DropStreams();
    if (hadCapture && captureWanted_) renderer_->CaptureLost();
    if (renderer_ != nullptr) StartStandIn();
  }

  void DropStreams() {
    DropPlayback();
    DropRecord();
  }

  // The engine goes on in the clock's time while there is no server.
  void StartStandIn() {
    standInRunning_ = true;
    standIn_ = std::thread([this] {
      std::vector<float> block(kRequestFrames * AudioEngine::kChannels);
      const auto period = std::chrono::nanoseconds(1'000'000'000LL * kRequestFrames / AudioEngine::kMixRate);
      auto next = std::chrono::steady_clock::now();
      while (standInRunning_) {
        if (!renderer_->Awake()) {
          rest_.Wait(*renderer_, standInRunning_);
          next = std::chrono::steady_clock::now();
          continue;
        }
        renderer_->Render(block.data(), nullptr, kRequestFrames);
        next += period;
        std::this_thread::sleep_until(next);
      }
    });
  }

  void StopStandIn() {
    if (!standIn_.joinable()) return;
    standInRunning_ = false;
    rest_.Wake();
    standIn_.join();
  }

  std::shared_ptr<SoundServer> server_;
  std::string sink_;
  std::string source_;
  std::string serverName_;
  AudioRenderer* renderer_ = nullptr;

  pa_stream* playback_ = nullptr;             // under the server's lock
  std::size_t targetFrames_ = kTargetFrames;  // under the server's lock: grown by underflows
  pa_stream* record_ = nullptr;               // under the server's lock
  bool captureWanted_ = false;                // under the server's lock
  std::atomic<bool> corked_{false};
  pa_defer_event* fill_ = nullptr;  // under the server's lock
  std::atomic<bool> hasCapture_{false};
  // A source with a fixed latency hands over seconds at once (a server's
  // virtual sources do, up to 2 s): room for such a piece, and a little over.
  CaptureFeed feed_{AudioEngine::kMixRate * 6, AudioEngine::kMixRate * 5 / 2};  // the server thread's
  std::vector<float> silence_;                                                  // the server thread's

  OutputRest rest_;  // the stand-in's
  std::thread standIn_;
  std::atomic<bool> standInRunning_{false};
};

}  // namespace

std::unique_ptr<AudioBackend> OpenPulseBackend(const AudioDeviceSettings& settings, std::string& report) {
  auto backend = std::make_unique<PulseBackend>();
  if (!backend->Open(settings, report)) return nullptr;
  return backend;
}
