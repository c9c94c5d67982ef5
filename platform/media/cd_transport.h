// SPDX-License-Identifier: GPL-3.0-or-later
// The moving part of the cdaudio device: plays a disc's audio sectors into
// the CD line and keeps the position.
//
// Positions are disc frames of 1/44100 s (588 to a sector), so a paused play
// resumes at the very sample it stopped on; the device speaks in sectors. The
// position moves only by frames the reader has delivered: a drive that falls
// behind makes a gap of silence, never a jump. Data tracks in a play's range
// are passed over.
//
// Track changes without a gap. A player moves on to the next track when the
// notice of a play's end reaches it, and that answer takes a moment (the rest
// of the device's call, then the UI's turn): played to the very end, the play
// would leave that moment silent. So on the device clock a play with a notice
// ends a tail (kTailFrames) early: its last frames are taken from the reader
// into the transport's own tail and sound from there, while the play is over
// for everyone else (mode stopped, the position at its end, the notice
// posted). A play started meanwhile sounds right after the tail, so when it
// starts where the last one ended every frame of the disc follows the one
// before it. The tail always sounds out, also across a seek or a pause, but
// a stop, a new disc or a closing drops it. On the manual clock, and for a
// play without a notice (a wait), a play ends at its last frame.
//
// Threads: the commands come from the device (the thread sending media
// control commands); Render from the engine's render thread. One lock guards
// the state: a command holds it for its change of state (no disc I/O, which
// is the reader's), Render for a block's copy. A play's notice is resolved
// under it, so the notice always follows the state it reports, and posted
// once the lock is let go of (NoticeBatch, mci_notice.h).
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/mci/mci_notice.h"
#include "platform/media/cd_reader.h"
#include "platform/media/engine_source.h"
#include "platform/media/render_notice.h"

enum class CdPlayMode { Stopped, Playing, Paused };

class CdTransport final : public EngineSource {
 public:
  // Frames of a tail: more than a device's call (SDL's 2048, the paced ALSA
  // output's 1470) and the UI's answer to a notice, with room to spare.
  static constexpr std::size_t kTailFrames = 8192;

  // waitForReader: let Render wait for sectors, and end plays at their last
  // frame (the manual clock only).
  CdTransport(std::shared_ptr<MciNoticeSlot> notices, bool waitForReader);

  AudioLine Line() const override { return AudioLine::Cd; }
  bool Render(float* out, std::size_t frames) override;
  bool Busy() const override;
  void DeliverNotices() override;

  // A new disc, or none: a play under way ends with noticeCode; the position
  // goes to the new disc's start.
  void Load(std::shared_ptr<CdSectorSource> disc, unsigned noticeCode);
  // Plays from sector from (or, without one, from the very frame where the
  // position stands) to sector to, which the device has checked lie on the
  // disc in that order. notify: the window for the notice, or null. Returns
  // the Run() of the play while it lasts.
  std::uint64_t Play(std::optional<std::int32_t> from, std::int32_t to, WindowHandle notify);
  void Pause();
  // False when nothing was paused.
  bool Resume(WindowHandle notify);
  void Stop();
  void Seek(std::int32_t sector);

  CdPlayMode Mode() const;
  std::int32_t Position() const;  // the sector the position lies in
  // Bumped whenever a play starts or ends: lets a waiter tell its own play.
  std::uint64_t Run() const;

 private:
  void StopLocked();
  // noticeNow: resolve the notice at once (any thread but the render's), or hold it for DeliverNotices.
  void EndPlayLocked(unsigned noticeCode, bool noticeNow = true);
  // Moves what the reader has of the play's rest into the tail once the rest fits; true when the play ended so.
  bool TakeRestIntoTailLocked();
  // Writes up to frames of the tail into out; returns how many.
  std::size_t SoundTailLocked(float* out, std::size_t frames);

  mutable std::mutex mutex_;
  std::shared_ptr<MciNoticeSlot> notices_;
  RenderNotice heldNotice_;
  const bool waitForReader_;
  CdReader reader_;
  std::shared_ptr<CdSectorSource> disc_;
  CdPlayMode mode_ = CdPlayMode::Stopped;
  std::uint64_t position_ = 0;  // disc frame
  std::uint64_t run_ = 0;

  // The play under way (or paused).
  CdPlayPlan plan_;
  std::int32_t to_ = 0;
  std::uint64_t skip_ = 0;   // frames of the plan's first sector before the start
  std::uint64_t total_ = 0;  // frames to play
  std::uint64_t done_ = 0;   // frames played (or taken into the tail)
  bool endsEarly_ = false;   // this play ends into the tail

  // The tail: a ring of stereo frames, room for one play's tail while the one before still sounds.
  std::vector<float> tail_;
  std::size_t tailHead_ = 0;    // frame slot of the oldest frame
  std::size_t tailFrames_ = 0;  // frames held
};
