// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the sectors of a play ahead of the render, on a thread of its own,
// into a ring of two seconds, so the render never waits for a drive.
//
// A play is a plan (cd_toc.h); its frames are counted from the plan's first
// sector on. The reader fills the ring in plan order, a chunk at a time, and
// takes the ring's room back as the render consumes whole sectors. A chunk
// that cannot be read is tried once more; then the play fails at that sector.
//
// Threads: Start and Cancel from the device's thread; Take from the render
// thread; the reader's own thread does the reading. Disc I/O happens with no
// lock held that Take needs, so Take returns at once whatever the drive does,
// unless asked to wait (the manual clock, where exact output matters and no
// audio device is waiting).
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/media/cd_disc.h"
#include "platform/media/cd_toc.h"

class CdReader {
 public:
  static constexpr std::uint64_t kRingSectors = 150;
  static constexpr std::uint64_t kChunkSectors = 25;

  CdReader();
  ~CdReader();
  CdReader(const CdReader&) = delete;
  CdReader& operator=(const CdReader&) = delete;

  // Starts reading plan from source; what was read before is dropped.
  void Start(std::shared_ptr<CdSectorSource> source, CdPlayPlan plan);
  // Stops reading and drops the ring (and the reader's hold on the source).
  void Cancel();

  struct Taken {
    std::size_t frames = 0;  // stereo frames written to out
    bool failed = false;     // the next frame is in a sector that could not be read
  };
  // Writes up to frames stereo float frames from plan frame at on into out:
  // as many as have been read in a row. wait: block until they are read (or
  // the read fails, or ten seconds pass).
  Taken Take(std::uint64_t at, float* out, std::size_t frames, bool wait);

 private:
  void Loop();
  bool HasWork() const;

  std::mutex mutex_;
  std::condition_variable work_;  // the reader thread waits here for room or a new plan
  std::condition_variable read_;  // a waiting Take waits here for sectors
  std::shared_ptr<CdSectorSource> source_;
  CdPlayPlan plan_;
  CdByteOrder order_ = CdByteOrder::LittleEndian;
  std::uint64_t generation_ = 0;
  std::uint64_t begin_ = 0;  // plan sector of the oldest sector kept
  std::uint64_t end_ = 0;    // plan sector after the newest sector read
  bool failed_ = false;      // the sector at end_ could not be read
  bool kicked_ = false;      // the render woke the reader, which has not run since
  bool quit_ = false;
  // Sector k of the plan sits at slot k % kRingSectors. The reader thread
  // writes only slots outside [begin_, end_), so it may write them unlocked.
  std::vector<std::uint8_t> ring_;
  std::thread thread_;
};
