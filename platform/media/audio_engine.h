// SPDX-License-Identifier: GPL-3.0-or-later
// The audio engine: mixes the playback sources of the WAVE, MIDI and CD lines
// into one stereo float stream at one mix rate, and feeds the capture sinks
// with the sources the record route selects.
//
// Per block: each line is the sum of its sources scaled by its line gain; the
// output is the sum of the three lines scaled by the master gain (clipped to
// -1..1) and then passed through the effect stage (effect_stage.h). What a
// recording receives is, of the record route's choice, the capture input
// scaled by the LINE gain and by the MIC gain, and the MIDI and CD lines as
// they play (after their gains, before the master gain). The
// capture input is not played back, so a microphone near the speakers cannot howl.
//
// Clocks. On the device clock the audio device's thread renders blocks by
// itself. On the manual clock nothing runs by itself: RenderFrames renders
// exactly the frames asked for on the calling thread, so positions and
// notices are exact; the output is kept for inspection and a known capture
// signal can be injected.
//
// Blocks. The engine mixes in blocks of at most kBlockFrames. On an ALSA
// device the output pacer asks for 1/30 s at a time, when the device is down
// to a small margin (output_pacer.h): 30 wake-ups a second while playing, and
// a mixer change is heard within about 45 ms. Through SDL (a sound server,
// or SDL_AUDIODRIVER) the device asks for kDeviceFrames at a time (46 ms:
// about 22 wake-ups a second). The capture device is open only while a
// recording holds it (HoldCapture), so plain playback never wakes for input.
//
// Rest. Once no source has been busy (playing, recording, ringing out) and no
// recording has held the capture device for kRestFrames (5 s), the output
// rests: the device is closed or corked and nothing wakes for it, so an idle
// program costs nothing and the sound server sees no stream playing silence.
// The engine starts at rest. A source's command that starts a run (a play, a
// recording, a resume) wakes it, and the output runs again at once.
//
// Waiting. RunUntil on the device clock sleeps until a source reports an
// event (a play or a recording ended) or SignalEvent is called, so a waiting
// caller is woken for its event and not for every block.
//
// Notices. The render thread never posts (posting allocates): a source that
// ends a run in a block holds its notice back, and the engine has it posted
// right after, off the render thread (DeliverNotices).
//
// Threads: AddSource, RemoveSource, AddSink, RemoveSink, HoldCapture,
// ReleaseCapture, SignalEvent and the queries may be called from any thread
// but the render thread; once Remove* returns, the engine no longer uses the
// object (it may wait for the block under way to end), and the last hold on
// a removed source is never let go of on the render thread. The render
// thread takes no lock of the engine's and wakes the notice thread with a
// semaphore; what its sources lock is in engine_source.h. The
// manual-clock calls come from one thread, the test's. The engine owns its
// backend; sources and sinks are shared with their devices.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/media/audio_backend.h"
#include "platform/media/effect_stage.h"
#include "platform/media/engine_source.h"
#include "platform/media/wake_signal.h"

class AudioEngine final : private AudioRenderer, public EngineWaker {
 public:
  static constexpr unsigned kMixRate = 44100;
  static constexpr unsigned kChannels = 2;
  static constexpr std::size_t kBlockFrames = 512;
  static constexpr std::size_t kDeviceFrames = 2048;
  static constexpr std::uint64_t kRestFrames = 5 * kMixRate;

  // An engine on the manual clock.
  static std::shared_ptr<AudioEngine> CreateManual();
  // An engine on the device clock: the devices of settings, else the default
  // ones, else the null output. report tells what was tried (may be null).
  static std::shared_ptr<AudioEngine> CreateForDevices(const AudioDeviceSettings& settings, std::string* report);

  ~AudioEngine() override;
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  void AddSource(std::shared_ptr<EngineSource> source);
  void RemoveSource(const EngineSource* source);
  void AddSink(std::shared_ptr<EngineSink> sink);
  void RemoveSink(const EngineSink* sink);

  bool ManualClock() const { return backend_ == nullptr; }
  // Other output and capture devices at once, where the backend can
  // (AudioBackend::UseDevices); false, with nothing changed, where it cannot.
  // The engine's owner calls these.
  bool SwitchesDevices() const { return backend_ != nullptr && backend_->SwitchesDevices(); }
  bool UseDevices(const AudioDeviceSettings& settings) { return backend_ != nullptr && backend_->UseDevices(settings); }
  // "manual", "null", or the ALSA or SDL device.
  std::string BackendName() const;
  // How the paced output (ALSA) has kept time; none for the other outputs.
  std::optional<OutputPacer::Timing> PacerTiming() const;
  std::uint64_t FramesRendered() const;
  // Whether a recording running now hears anything on LINE and MIC: the
  // capture device it holds opened (on the manual clock the injected signal
  // stands for one).
  bool HasCaptureInput() const { return backend_ == nullptr || CaptureOpen(); }

  // Returns when done() holds after a block. On the manual clock it renders
  // blocks itself (up to maxFrames); on the device clock it waits for the
  // device. False when done() did not come: maxFrames were rendered, or the
  // device rendered nothing for two seconds.
  bool RunUntil(const std::function<bool()>& done, std::uint64_t maxFrames);
  // Wakes every RunUntil to check its condition: for events that happen off
  // the render thread (a stream worker finishing a recording).
  void SignalEvent();
  // Ends every RunUntil under way, and makes later ones return at once
  // (false): the process is ending and nothing may hold it up.
  void EndWaits();
  // Posts the notices the sources held back (EngineSource::DeliverNotices).
  // The engine does it itself: on the device clock its notice thread, woken
  // after a block that reported an event; on the manual clock RenderFrames,
  // after each block; and RunUntil before it returns.
  void DeliverNotices();

  // A unit starts to play or record: a resting output runs again. Any thread;
  // cheap while the output runs.
  void Wake() override;
  // Whether the output rests now (nothing busy for kRestFrames).
  bool Resting() const { return !Awake(); }

  // The capture device is open while at least one hold is taken.
  void HoldCapture();
  void ReleaseCapture();
  bool CaptureOpen() const;

  // How the render thread has kept time since the last reset (the device
  // clock): a block is late when rendering it took longer than it lasts.
  struct RenderStats {
    std::uint64_t calls = 0;
    std::uint64_t lateCalls = 0;
    std::uint64_t worstNanoseconds = 0;
  };
  RenderStats Stats() const;
  void ResetStats();

  // --- manual clock -------------------------------------------------------
  void RenderFrames(std::size_t frames);
  // Queues stereo frames as the capture input of the next rendered frames;
  // silence follows when they are used up.
  void InjectCapture(const float* stereo, std::size_t frames);
  // The output rendered since the last call, stereo interleaved.
  std::vector<float> TakeRenderedOutput();
  void KeepRenderedOutput(bool keep);

 private:
  explicit AudioEngine(std::unique_ptr<AudioBackend> backend);
  void Render(float* out, const float* capture, std::size_t frames) override;
  bool Awake() const override;
  void CaptureLost() override;
  bool RenderBlock(float* out, const float* capture, std::size_t frames);

  std::unique_ptr<AudioBackend> backend_;

  // The sources and sinks: a list that is never changed once published. The
  // render thread reads the published one without a lock; writers (under
  // graphMutex_, never the render thread) publish a changed copy and free
  // the old one once the block that might read it has ended (Publish).
  struct Graph {
    std::vector<std::shared_ptr<EngineSource>> sources;
    std::vector<std::shared_ptr<EngineSink>> sinks;
  };
  void Publish(std::unique_ptr<Graph> next);
  std::vector<std::shared_ptr<EngineSource>> Sources() const;
  mutable std::mutex graphMutex_;
  std::unique_ptr<Graph> graph_;              // under graphMutex_
  std::atomic<const Graph*> published_;       // what the render thread reads
  std::atomic<std::uint64_t> renderPass_{0};  // odd while the render thread is in a block

  // The render thread's own buffers.
  std::vector<float> scratch_;
  std::vector<float> lines_[3];
  std::vector<float> bus_;
  EffectStage effectStage_;  // the sound chip's enhancement, after the master gain
  std::atomic<std::uint64_t> framesRendered_{0};

  // Waiters: events_ counts events; a waiter sleeps until it moves.
  mutable std::mutex eventMutex_;
  std::condition_variable eventCondition_;
  std::atomic<std::uint64_t> events_{0};
  std::atomic<bool> waitsEnded_{false};

  // Device clock: posts held notices after events (the render thread may not
  // allocate) and then wakes the waiters; the render thread wakes it with a
  // semaphore, which takes no lock.
  void NoticeLoop();
  std::thread noticeThread_;
  WakeSignal noticeWake_;
  std::atomic<bool> quitNotices_{false};

  mutable std::mutex captureMutex_;
  unsigned captureHolds_ = 0;
  std::atomic<unsigned> captureHeld_{0};  // captureHolds_, for the render thread

  // Frames rendered since a source was last busy; the output rests from kRestFrames.
  std::atomic<std::uint64_t> idleFrames_{kRestFrames};

  std::atomic<std::uint64_t> statCalls_{0};
  std::atomic<std::uint64_t> statLate_{0};
  std::atomic<std::uint64_t> statWorst_{0};

  // Manual clock only.
  mutable std::mutex manualMutex_;
  std::deque<float> injected_;
  std::vector<float> output_;
  bool keepOutput_ = true;
};
