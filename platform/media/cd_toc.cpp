// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/cd_toc.h"

#include <algorithm>
#include <cassert>

// Looks up tracks in a disc's table and turns a stretch of it into the audio pieces to play. Find
// and End index the table by number and TrackAt searches it by start, so they rely on the
// consecutive numbers and rising starts that CdTocIsSound checks. SectorAt maps a count within a
// finished plan back to a disc sector.
const CdTrack* CdToc::Find(unsigned number) const {
  if (tracks.empty() || number < FirstTrack() || number > LastTrack()) return nullptr;
  return &tracks[number - FirstTrack()];
}

std::int32_t CdToc::End(unsigned number) const {
  assert(Find(number) != nullptr);
  return number == LastTrack() ? leadout : tracks[number - FirstTrack() + 1].start;
}

const CdTrack& CdToc::TrackAt(std::int32_t sector) const {
  assert(!tracks.empty());
  // Finds the first track that starts after the sector; the one before it is the answer. With
  // starts 0, 1000 and 2000, sector 1000 gives the second track.
  auto after = std::upper_bound(tracks.begin(), tracks.end(), sector,
                                [](std::int32_t s, const CdTrack& track) { return s < track.start; });
  return after == tracks.begin() ? tracks.front() : *(after - 1);
}

bool CdTocIsSound(const CdToc& toc) {
  if (toc.tracks.empty() || toc.tracks.size() > 99) return false;
  if (toc.tracks.front().number < 1 || toc.tracks.back().number > 99 || toc.tracks.front().start < 0) return false;
  for (std::size_t i = 1; i < toc.tracks.size(); ++i) {
    if (toc.tracks[i].number != toc.tracks[i - 1].number + 1 || toc.tracks[i].start <= toc.tracks[i - 1].start) {
      return false;
    }
  }
  return toc.leadout > toc.tracks.back().start;
}

std::int32_t CdPlayPlan::SectorAt(std::uint64_t k, std::uint64_t* run) const {
  assert(k < sectors);
  for (const Segment& segment : segments) {
    const auto length = static_cast<std::uint64_t>(segment.end - segment.first);
    // With segments [0, 100) and [300, 400), k = 120 passes the first, becomes 20 and gives sector
    // 320 with a run of 80.
    if (k < length) {
      if (run != nullptr) *run = length - k;
      return segment.first + static_cast<std::int32_t>(k);
    }
    k -= length;
  }
  return segments.back().end;
}

CdPlayPlan MakeCdPlayPlan(const CdToc& toc, std::int32_t from, std::int32_t to) {
  CdPlayPlan plan;
  for (const CdTrack& track : toc.tracks) {
    if (!track.audio) continue;
    const std::int32_t first = std::max(from, track.start);
    const std::int32_t end = std::min(to, toc.End(track.number));
    // Drops tracks outside the stretch; when from is not below to, this leaves the plan empty.
    if (first >= end) continue;
    // Neighbouring audio tracks make one segment.
    if (!plan.segments.empty() && plan.segments.back().end == first) {
      plan.segments.back().end = end;
    } else {
      plan.segments.push_back({first, end});
    }
    plan.sectors += static_cast<std::uint64_t>(end - first);
  }
  return plan;
}
