// SPDX-License-Identifier: GPL-3.0-or-later
// The moving part of a waveaudio device: plays its element into the WAVE
// line, records the engine's capture sum into it, and keeps the position.
//
// Positions are frames of the element. A play from a to b at element rate r
// renders ceil((b - a) * mix / r) output frames; after k of them the position
// is a + floor(k * r / mix). A recording at rate r of n captured mix frames
// holds floor(n * r / mix) frames once it stops; recording overwrites from
// the position on and grows the element past its end.
//
// Real time. Each transport has a stream worker thread that does everything
// that may block: it reads and decodes the element (libsndfile), converts
// its rate (resampler.h) into a ring at the mix rate for the render, and
// drains the ring of captured frames into the recording (pcm_store.h, which
// allocates and spills to disk). The render thread only copies between those
// rings and the block. When the worker is late the render plays silence and
// the position waits for it; on the manual clock the render waits for the
// worker, so every frame and notice is exact.
//
// Threads: the commands come from the device (one thread at a time, the UI
// thread); Render and Capture from the engine's render thread; the worker
// has its own. One lock guards the state: a command holds it for its change
// of state (no file I/O, which is the worker's), Render and Capture for a
// block's copy. The notice of a play or recording is resolved under it, so a
// notice always follows the state it reports, and posted once the lock is let
// go of (NoticeBatch, mci_notice.h). The engine must
// outlive the transport's worker: call Shutdown before letting the engine go.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/mci/mci_notice.h"
#include "platform/media/engine_source.h"
#include "platform/media/render_notice.h"
#include "platform/media/wake_signal.h"
#include "platform/media/wave_element.h"

class AudioEngine;

enum class TransportMode { Stopped, Playing, Paused, Recording };

// Sees a recording's sound as it is stored: where a copy that survives a
// crash (a recovery file) plugs in.
//
// Thread: the transport's stream worker calls it, never the render thread;
// it may block on the disk.
class RecordingTap {
 public:
  virtual ~RecordingTap() = default;
  // A recording into element starts at frame start.
  virtual void Began(const WaveElement& element, std::uint64_t start) = 0;
  // count stored frames (the element's format) were written at frame. False
  // when the copy could not take them (a full disk): the recording then ends
  // with what it has (a failure notice) rather than go on unguarded.
  virtual bool Stored(std::uint64_t frame, const void* data, std::size_t count) = 0;
  // Called at least once a second while the recording runs (a place to flush).
  virtual void Tick() = 0;
  // The recording ended; the element holds frames frames.
  virtual void Ended(std::uint64_t frames) = 0;
};

class WaveTransport final : public EngineSource, public EngineSink {
 public:
  // engine: the one whose render calls this transport; it signals the
  // engine's waiters and holds its capture device while recording.
  WaveTransport(std::shared_ptr<WaveElement> element, std::shared_ptr<MciNoticeSlot> notices, AudioEngine& engine);
  ~WaveTransport() override;
  WaveTransport(const WaveTransport&) = delete;
  WaveTransport& operator=(const WaveTransport&) = delete;

  AudioLine Line() const override { return AudioLine::Wave; }
  bool Render(float* out, std::size_t frames) override;
  bool Busy() const override;
  bool Capture(const float* in, std::size_t frames) override;
  void CaptureLost() override;
  void DeliverNotices() override;

  // Each of Play, Record and Resume returns the Run() of what it started, for
  // a waiter: when that run has already ended (an empty range), Run() has
  // moved on by the time the call returns.
  //
  // notify: the window for the notice at the end, or null for none. Ranges
  // are checked by the device before these are called.
  std::uint64_t Play(std::uint64_t from, std::uint64_t to, WindowHandle notify);
  // The element must be a RecordedWaveElement. to: where the recording ends by itself.
  std::uint64_t Record(std::uint64_t from, std::optional<std::uint64_t> to, WindowHandle notify);
  void Pause();
  // Nothing when nothing was paused.
  std::optional<std::uint64_t> Resume(WindowHandle notify);
  // A recording is finished first: what was captured is all in the element when it returns.
  void Stop();
  void Seek(std::uint64_t frame);

  // Swaps the element (a new format, or a file copied for recording); stops first.
  void ReplaceElement(std::shared_ptr<WaveElement> element);
  // The tap of the recordings that start from now on (null for none).
  void SetRecordingTap(std::shared_ptr<RecordingTap> tap);
  // Stops and ends the worker thread; the transport plays nothing after it.
  void Shutdown();

  TransportMode Mode() const;
  std::uint64_t Position() const;
  std::shared_ptr<WaveElement> Element() const;
  // Bumped whenever a play or recording starts or ends: lets a waiter tell its own run.
  std::uint64_t Run() const;
  // The frames that remain of the play or recording under way or paused, in mix frames.
  std::uint64_t RemainingMixFrames() const;

 private:
  struct PlayStream;
  struct RecordStream;
  // Streams a command let go of: freed after its lock is released (their
  // rings are large, and the render waits for that lock).
  struct Retired {
    std::shared_ptr<PlayStream> play[3];
    std::shared_ptr<RecordStream> record[3];
    template <typename T, std::size_t N>
    static void Keep(std::shared_ptr<T> (&slots)[N], std::shared_ptr<T> stream) {
      for (auto& slot : slots) {
        if (stream == nullptr) return;
        if (slot == nullptr) slot = std::move(stream);
      }
    }
  };

  void EndCurrent(std::unique_lock<std::mutex>& lock, Retired& retired);
  // play or record (one of them, or neither for an empty range): what Play and Record start.
  std::uint64_t StartRunLocked(std::unique_lock<std::mutex>& lock, Retired& retired, std::uint64_t from,
                               WindowHandle notify, std::shared_ptr<PlayStream> play,
                               std::shared_ptr<RecordStream> record);
  // noticeNow: resolve the notice at once (any thread but the render's), or hold it for DeliverNotices.
  void EndRunLocked(unsigned noticeCode, bool noticeNow = true);
  void StartWorkerJob(std::shared_ptr<PlayStream> play, std::shared_ptr<RecordStream> record, Retired& retired);
  void Kick();

  // The worker.
  void WorkerLoop();
  bool FillPlay(PlayStream& stream);
  bool DrainRecording(RecordStream& stream);
  void WriteConverted(RecordStream& stream, const float* stereo, std::size_t frames);
  void FinishRecording(RecordStream& stream);

  AudioEngine& engine_;
  const bool waitForWorker_;

  mutable std::mutex mutex_;
  std::shared_ptr<WaveElement> element_;
  std::shared_ptr<MciNoticeSlot> notices_;
  RenderNotice heldNotice_;
  std::shared_ptr<RecordingTap> tap_;
  TransportMode mode_ = TransportMode::Stopped;
  bool pausedRecording_ = false;
  std::uint64_t position_ = 0;
  std::uint64_t run_ = 0;
  std::shared_ptr<PlayStream> play_;
  std::shared_ptr<RecordStream> record_;

  // The worker's side: its jobs, and the signal that wakes it (the render
  // thread posts it without a lock).
  std::mutex workerMutex_;
  WakeSignal workerWake_;
  std::condition_variable workerProgress_;
  std::shared_ptr<PlayStream> workerPlay_;
  std::shared_ptr<RecordStream> workerRecord_;
  bool quit_ = false;
  std::thread worker_;
  // Worker-only buffers.
  std::vector<float> elementFrames_;
  std::vector<float> stereo_;
  std::vector<std::uint8_t> stored_;
};
