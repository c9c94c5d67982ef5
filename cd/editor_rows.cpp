// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/editor_rows.h"

#include <cstdio>

#include "cd/cd_queries.h"

namespace {

// Builds the editors' rows and takes them apart again, so that a row's text itself carries its
// track number and description. Lengths come through the query pointer, which SetTrackLengthQuery
// can redirect. TrackTotal sums in Add without carrying, so Carry has to follow before Label is
// shown, while Remove carries by itself.
RowLength DeviceTrackLength(int track) {
  const TrackLength length = QueryTrackLength(track);
  return {length.minutes, length.seconds};
}

TrackLengthQuery query = DeviceTrackLength;

}  // namespace

void SetTrackLengthQuery(TrackLengthQuery replacement) {
  query = replacement != nullptr ? replacement : DeviceTrackLength;
}

RowLength EditorTrackLength(int track) { return query(track); }

std::string RowHead(int track, RowLength length) {
  char head[48];
  std::snprintf(head, sizeof head, "%02d  [%02d:%02d]  ", track, length.minutes, length.seconds);
  return head;
}

std::string MakeRow(int track, std::string_view description) {
  return RowHead(track, EditorTrackLength(track)) + std::string(description);
}

std::string_view RowDescription(std::string_view row) {
  // The head ends at its "]  "; the digits before it hold no ']'.
  const std::size_t close = row.find("]  ");
  if (close == std::string_view::npos)
    return row.size() > kRowHeadLength ? row.substr(kRowHeadLength) : std::string_view();
  // Searching for the bracket also copes with "01  [100:05]  ", whose head is 14 characters long
  // and not 13.
  return row.substr(close + 3);
}

int RowTrack(std::string_view row) {
  int track = 0;
  // Reads four digits at most; a row that starts with no digit gives 0.
  for (std::size_t i = 0; i < row.size() && i < 4 && row[i] >= '0' && row[i] <= '9'; ++i)
    track = track * 10 + (row[i] - '0');
  return track;
}

void TrackTotal::Add(RowLength length) {
  minutes += length.minutes;
  seconds += length.seconds;
}

void TrackTotal::Remove(RowLength length) {
  // 2:10 less 0:30 is 130 - 30 = 100 seconds, so 1:40; subtracting the fields apart would leave 2
  // and -20.
  const int total = minutes * 60 + seconds - (length.minutes * 60 + length.seconds);
  minutes = total / 60;
  seconds = total % 60;
}

void TrackTotal::Carry() {
  minutes += seconds / 60;
  seconds %= 60;
}

std::string TrackTotal::Label() const {
  char label[48];
  std::snprintf(label, sizeof label, "Total :  [%d:%d]", minutes, seconds);
  return label;
}
