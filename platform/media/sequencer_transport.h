// SPDX-License-Identifier: GPL-3.0-or-later
// The moving part of a sequencer device: plays its song on its synthesizer
// into the MIDI line, and keeps the position.
//
// Positions are frames at the mix rate from the song's start, counted as they
// are rendered, so on the manual clock they are exact. Each event of the song
// is sent to the synthesizer at its own frame (the block is split there), so
// a play or a seek lands on the very frame asked for. A play ends when its
// count of frames reaches its end (the song's length, or "to"): the notice is
// resolved then, the notes go into their release and sound out for a short
// tail, and the position rests at the end. Stop, pause and seek cut the
// sound at the next block; nothing is rendered while stopped or paused.
//
// A play from anywhere starts on a reset synthesizer that is first sent the
// song's state at that point (MidiChaseEvents): programs, controllers, pitch
// bend, system exclusive; notes begun before it stay silent. That list is
// built by the command's thread, outside the lock, and swapped in; the render
// thread sends it at its next block.
//
// What the synthesizer renders is scaled by its SoundFont's loudness gain
// and goes through a true-peak limiter (true_peak_limiter.h), so songs come
// out at the loudness of music on CD and never clip; the limiter's look-ahead
// puts the sound TruePeakLimiter::kLatencyFrames (1.6 ms) after the position.
//
// Threads: the commands come from the device (one thread at a time, the UI
// thread); Render from the engine's render thread, which alone uses the
// synthesizer once the transport is made. One lock guards the state; Render
// holds it across a block's synthesis, so a command may wait as long as one
// block takes to render (a few milliseconds). A play's notice is resolved
// under it, so a notice always follows the state it reports, and posted once
// the lock is let go of (NoticeBatch, mci_notice.h).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/mci/mci_notice.h"
#include "platform/media/engine_source.h"
#include "platform/media/midi_file.h"
#include "platform/media/render_notice.h"
#include "platform/media/sequencer_synth.h"
#include "platform/media/true_peak_limiter.h"

enum class SequencerMode { Stopped, Playing, Paused };

class SequencerTransport final : public EngineSource {
 public:
  // lengthFrames: where the song ends, in frames.
  SequencerTransport(std::shared_ptr<const MidiSong> song, std::uint64_t lengthFrames,
                     std::unique_ptr<SequencerSynth> synth, std::shared_ptr<MciNoticeSlot> notices);

  AudioLine Line() const override { return AudioLine::Midi; }
  bool Render(float* out, std::size_t frames) override;
  bool Busy() const override;
  void DeliverNotices() override;

  // from <= to <= LengthFrames(), checked by the device. A play from where a
  // play under way stands goes on without a break, with the new end and
  // notice. Returns the play's Run(), for a waiter (already passed when the
  // play was empty).
  std::uint64_t Play(std::uint64_t from, std::uint64_t to, WindowHandle notify);
  void Pause();
  // The run resumed; nothing when nothing was paused.
  std::optional<std::uint64_t> Resume(WindowHandle notify);
  void Stop();
  void Seek(std::uint64_t frame);

  // The synthesizer, once the engine no longer renders this transport (its
  // source removed): a closing device hands it on.
  std::unique_ptr<SequencerSynth> TakeSynth();

  std::uint64_t LengthFrames() const { return lengthFrames_; }
  SequencerMode Mode() const;
  std::uint64_t Position() const;
  // The song's tick at a position.
  std::uint32_t TickAt(std::uint64_t frame) const;
  // Bumped whenever a play starts or ends: lets a waiter tell its own run.
  std::uint64_t Run() const;

 private:
  struct Start {
    std::size_t cursor = 0;        // the first event to play
    std::vector<MidiEvent> chase;  // what to send before it
  };
  Start Prepare(std::uint64_t from) const;
  void StartLocked(Start& start);
  void EndPlayLocked();  // the render thread's: the notice is held for DeliverNotices
  void CutLocked();
  void RingLocked(std::size_t frames);

  const std::shared_ptr<const MidiSong> song_;
  const std::vector<std::uint64_t> eventFrames_;  // the frame of each of the song's events
  const std::uint64_t lengthFrames_;
  const std::shared_ptr<MciNoticeSlot> notices_;

  mutable std::mutex mutex_;
  RenderNotice heldNotice_;
  std::unique_ptr<SequencerSynth> synth_;  // the render thread's
  const float loudnessGain_;
  TruePeakLimiter limiter_;  // the render thread's
  SequencerMode mode_ = SequencerMode::Stopped;
  std::uint64_t position_ = 0;
  std::uint64_t playTo_ = 0;
  std::uint64_t run_ = 0;
  // For the render's next block: cut the sound; start a play (after a cut).
  bool cutPending_ = false;
  bool startPending_ = false;
  Start pending_;
  std::size_t cursor_ = 0;  // the next event to send
  // After a play's end: the released notes sound out.
  bool ringing_ = false;
  std::uint64_t ringFrames_ = 0;
  std::uint64_t quietFrames_ = 0;
};
