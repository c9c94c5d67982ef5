// The moving part of a waveaudio device: plays its element into the WAVE
// line, records the engine's capture sum into it, and keeps the position.
//
// Positions are frames of the element. A play from a to b at element rate r
// renders ceil((b - a) * mix / r) output frames; after k of them the position
// is a + floor(k * r / mix). A recording at rate r of n captured mix frames
// holds floor(n * r / mix) frames once it stops; recording overwrites from
// the position on and grows the element past its end.
//
// Threads: the commands come from the device (UI thread); Render and Capture
// from the engine's render thread. One lock guards the state, and the notice
// of a play or recording is resolved under it, so a notice always follows the
// state it reports.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/mci/mci_notice.h"
#include "platform/media/engine_source.h"
#include "platform/media/resampler.h"
#include "platform/media/wave_element.h"

enum class TransportMode { Stopped, Playing, Paused, Recording };

class WaveTransport final : public EngineSource, public EngineSink {
 public:
  WaveTransport(std::shared_ptr<WaveElement> element, std::shared_ptr<MciNoticeSlot> notices);

  AudioLine Line() const override { return AudioLine::Wave; }
  void Render(float* out, std::size_t frames) override;
  void Capture(const float* in, std::size_t frames) override;

  // notify: the window for the notice at the end, or null for none. Ranges
  // are checked by the device before these are called.
  void Play(std::uint64_t from, std::uint64_t to, WindowHandle notify);
  // The element must be a RecordedWaveElement. to: where the recording ends by itself.
  void Record(std::uint64_t from, std::optional<std::uint64_t> to, WindowHandle notify);
  void Pause();
  // False when nothing was paused.
  bool Resume(WindowHandle notify);
  void Stop();
  void Seek(std::uint64_t frame);

  // Swaps the element (a new format, or a file copied for recording); stops first.
  void ReplaceElement(std::shared_ptr<WaveElement> element);

  TransportMode Mode() const;
  std::uint64_t Position() const;
  std::shared_ptr<WaveElement> Element() const;
  // Bumped whenever a play or recording starts or ends: lets a waiter tell its own run.
  std::uint64_t Run() const;

 private:
  void StopLocked();
  void FinishRecordingLocked();
  void EndRunLocked(unsigned noticeCode);
  bool FillFromElement(float* stereo, std::size_t frames);
  void WriteRecorded(const float* stereo, std::size_t frames);

  mutable std::mutex mutex_;
  std::shared_ptr<WaveElement> element_;
  std::shared_ptr<MciNoticeSlot> notices_;
  TransportMode mode_ = TransportMode::Stopped;
  bool pausedRecording_ = false;
  std::uint64_t position_ = 0;
  std::uint64_t run_ = 0;

  // The play under way.
  std::uint64_t playFrom_ = 0;
  std::uint64_t playTo_ = 0;
  std::uint64_t outputTotal_ = 0;
  std::uint64_t outputDone_ = 0;
  std::uint64_t feedCursor_ = 0;
  std::unique_ptr<Resampler> playConverter_;

  // The recording under way.
  std::optional<std::uint64_t> recordTo_;
  std::uint64_t recordStart_ = 0;
  std::uint64_t captured_ = 0;  // mix frames captured since the start
  std::uint64_t written_ = 0;   // element frames written since the start
  std::unique_ptr<Resampler> recordConverter_;

  std::vector<float> elementFrames_;  // one block of the element's channels
  std::vector<float> stereo_;         // one block of stereo
  std::vector<std::uint8_t> stored_;  // one block of stored samples
};
