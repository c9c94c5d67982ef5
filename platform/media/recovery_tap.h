// SPDX-License-Identifier: GPL-3.0-or-later
// What a recording element's unsaved sound goes through on its way to the
// recovery file (recovery_file.h): the file is made at the element's first
// take, follows every frame stored (a later take over an earlier one too),
// is flushed at every tick (at least once a second) and when a take ends, and
// is removed only when the sound is saved or given up. A file the disk stops
// taking (full, failing) fails the take: Stored says false, and the recording
// is stopped with what it has rather than going on unprotected. Where no file
// can be made at all (the data folder cannot be written), the take records
// without one: a recording that cannot start is worse than one a crash would
// lose, and the deck says so once (Path empty, Problem the reason).
//
// Thread: Began, Stored, Tick and Ended come from the transport's stream
// worker (never the render thread); Prepare, Discard and the queries from the
// device's command thread. A lock keeps them apart.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "platform/media/recovery_file.h"
#include "platform/media/wave_element.h"
#include "platform/media/wave_transport.h"

class RecoveryTap final : public RecordingTap {
 public:
  // folder: where the recovery file goes (the data folder).
  explicit RecoveryTap(std::string folder);

  // A take of format is about to start: its file is made now (if the sound
  // has none yet), so the device can tell at once whether it is guarded.
  void Prepare(const WaveFormat& format);
  void Began(const WaveElement& element, std::uint64_t start) override;
  // False when the recovery file did not take the frames; true without a file, which could not be made.
  bool Stored(std::uint64_t frame, const void* data, std::size_t count) override;
  void Tick() override;
  void Ended(std::uint64_t frames) override;

  // The sound was saved or given up: the file goes. A later take makes a new one.
  void Discard();
  // The recovery file's path, empty while there is none.
  std::string Path() const;
  // Why the last file could not be made or written; empty when all is well.
  std::string Problem() const;

 private:
  void PrepareLocked(const WaveFormat& format);

  const std::string folder_;
  mutable std::mutex mutex_;
  std::unique_ptr<RecoveryFile> file_;
  bool failed_ = false;     // the file stopped taking the sound
  bool unguarded_ = false;  // no file could be made: the take records without one
  bool prepared_ = false;   // Prepare ran for the take that begins next
  std::string problem_;
};
