// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/disc_identity.h"

#include <cstdio>

// Builds a disc's key from its track lengths, carrying the summed seconds once at the end: tracks
// of 3:40 and 4:35 add up to 7:75 and give 02-0815-0340-0435. An empty list gives
// 00-0000-0000-0000.
std::string FormatDiscId(const std::vector<TrackLength>& lengths) {
  const int count = static_cast<int>(lengths.size());
  long minutes = 0;
  long seconds = 0;
  for (const TrackLength& length : lengths) {
    minutes += length.minutes;
    seconds += length.seconds;
  }
  minutes += seconds / 60;
  seconds %= 60;
  const TrackLength none{0, 0, 0};
  const TrackLength& first = count > 0 ? lengths.front() : none;
  const TrackLength& last = count > 0 ? lengths.back() : none;
  char id[96];
  std::snprintf(id, sizeof id, "%02d-%02ld%02ld-%02d%02d-%02d%02d", count, minutes, seconds, first.minutes,
                first.seconds, last.minutes, last.seconds);
  return id;
}
