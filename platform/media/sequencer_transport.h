// The moving part of a sequencer device: plays its song on its synthesizer
// into the MIDI line, and keeps the position.
//
// Positions are frames at the mix rate from the song's start, counted as they
// are rendered, so on the manual clock they are exact. A play ends when its
// count of frames reaches its end (the song's length, or "to"): the notice is
// resolved then, the notes go into their release and sound out for a short
// tail, and the position rests at the end. Stop, pause and seek cut the
// sound at once; nothing is rendered while stopped or paused.
//
// Threads: the commands come from the device (UI thread); Render from the
// engine's render thread. One lock guards the state and the synthesizer, and
// a play's notice is resolved under it, so a notice always follows the state
// it reports.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/mci/mci_notice.h"
#include "platform/media/engine_source.h"
#include "platform/media/midi_file.h"
#include "platform/media/sequencer_synth.h"

enum class SequencerMode { Stopped, Playing, Paused };

class SequencerTransport final : public EngineSource {
 public:
  // lengthFrames: where the song ends, in frames.
  SequencerTransport(std::shared_ptr<const MidiSong> song, std::uint64_t lengthFrames,
                     std::unique_ptr<SequencerSynth> synth, std::shared_ptr<MciNoticeSlot> notices);

  AudioLine Line() const override { return AudioLine::Midi; }
  bool Render(float* out, std::size_t frames) override;

  // from <= to <= LengthFrames(), checked by the device. A play from where a
  // play under way stands goes on without a break, with the new end and notice.
  // False when the synthesizer refused to start: the transport is stopped
  // then, and a play it was making ends with a failure notice.
  // run receives the play's Run(), for a waiter.
  bool Play(std::uint64_t from, std::uint64_t to, WindowHandle notify, std::uint64_t& run);
  void Pause();
  enum class ResumeResult { Resumed, NotPaused, Refused };
  // Refused: the synthesizer would not start again, as with Play.
  ResumeResult Resume(WindowHandle notify, std::uint64_t& run);
  void Stop();
  void Seek(std::uint64_t frame);

  std::uint64_t LengthFrames() const { return lengthFrames_; }
  SequencerMode Mode() const;
  std::uint64_t Position() const;
  // The song's tick at a position.
  std::uint32_t TickAt(std::uint64_t frame) const;
  // Bumped whenever a play starts or ends: lets a waiter tell its own run.
  std::uint64_t Run() const;

 private:
  bool StartLocked(std::uint64_t from);
  void CutLocked();
  void EndPlayLocked();
  void RingLocked(std::size_t frames);

  const std::shared_ptr<const MidiSong> song_;
  const std::vector<std::uint8_t> file_;  // the song as the synthesizer's player reads it
  const std::uint64_t lengthFrames_;
  const std::shared_ptr<MciNoticeSlot> notices_;

  mutable std::mutex mutex_;
  std::unique_ptr<SequencerSynth> synth_;
  SequencerMode mode_ = SequencerMode::Stopped;
  std::uint64_t position_ = 0;
  std::uint64_t playTo_ = 0;
  std::uint64_t run_ = 0;
  // After a play's end: the released notes sound out.
  bool ringing_ = false;
  std::uint64_t ringFrames_ = 0;
  std::uint64_t quietFrames_ = 0;
};
