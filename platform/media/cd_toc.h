// SPDX-License-Identifier: GPL-3.0-or-later
// A disc's table of contents, and the audio parts of a stretch of it.
//
// Addresses are sectors (frames of 1/75 s, 588 stereo samples at 44.1 kHz)
// counted from the start of the program area, as drives and images give
// them. A track lasts from its start to the next track's start; the last one
// to the lead-out.
//
// Thread: any; plain values that their holder owns.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr std::uint32_t kCdFramesPerSector = 588;  // stereo frames at 44.1 kHz
inline constexpr std::uint32_t kCdSectorsPerSecond = 75;
inline constexpr std::uint32_t kCdSectorBytes = 2352;
// A disc holds at most 99 minutes; an image larger than this is no disc's.
inline constexpr std::uint64_t kCdMaxSectors = 100ull * 60 * kCdSectorsPerSecond;

struct CdTrack {
  unsigned number = 0;
  std::int32_t start = 0;
  bool audio = true;
};

struct CdToc {
  std::vector<CdTrack> tracks;  // in disc order, numbered upwards by one
  std::int32_t leadout = 0;

  unsigned FirstTrack() const { return tracks.front().number; }
  unsigned LastTrack() const { return tracks.back().number; }
  // The track of that number, or nullptr.
  const CdTrack* Find(unsigned number) const;
  // Where track number ends: the next track's start, or the lead-out.
  std::int32_t End(unsigned number) const;
  // The track a sector lies in (the last track for the lead-out).
  const CdTrack& TrackAt(std::int32_t sector) const;
  std::int32_t Start() const { return tracks.front().start; }
};

// True when toc holds at least one track, numbers rise by one from 1..99,
// starts rise, and the lead-out lies after the last start.
bool CdTocIsSound(const CdToc& toc);

// The audio sectors of [from, to) in play order; data tracks are passed over.
struct CdPlayPlan {
  struct Segment {
    std::int32_t first = 0;
    std::int32_t end = 0;  // one past the last sector
  };
  std::vector<Segment> segments;
  std::uint64_t sectors = 0;  // the sum of the segments

  // The disc sector at plan sector k (k below sectors); run, when given,
  // receives how many sectors follow it on the disc without a break (itself included).
  std::int32_t SectorAt(std::uint64_t k, std::uint64_t* run = nullptr) const;
};

CdPlayPlan MakeCdPlayPlan(const CdToc& toc, std::int32_t from, std::int32_t to);
