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
// Threads: the commands come from the device (the thread sending media
// control commands); Render from the engine's render thread. One lock guards
// the state, and a play's notice is resolved under it, so the notice always
// follows the state it reports.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/mci/mci_notice.h"
#include "platform/media/cd_reader.h"
#include "platform/media/engine_source.h"
#include "platform/media/render_notice.h"

enum class CdPlayMode { Stopped, Playing, Paused };

class CdTransport final : public EngineSource {
 public:
  // waitForReader: let Render wait for sectors (the manual clock only).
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
  std::uint64_t done_ = 0;   // frames played
};
