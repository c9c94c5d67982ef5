// SPDX-License-Identifier: GPL-3.0-or-later
// The rows of the editors: a track as "%02d  [%02d:%02d]  " (track number,
// minutes and seconds of its length) followed by its description, and the
// totals of the program list editor.
//
// Thread: UI thread.
#pragma once

#include <string>
#include <string_view>

struct RowLength {
  int minutes = 0;
  int seconds = 0;
};

// The length of a track as the CD player counts it (a seconds value of 0
// read as 59). Tests put their own query in place; null puts the player's back.
using TrackLengthQuery = RowLength (*)(int track);
void SetTrackLengthQuery(TrackLengthQuery query);
RowLength EditorTrackLength(int track);

// The row head of the template "00  [00:00]  ": 13 characters (more for a
// length of 100 minutes or more).
inline constexpr int kRowHeadLength = 13;
std::string RowHead(int track, RowLength length);
std::string MakeRow(int track, std::string_view description);
// The description of a row: what follows its head.
std::string_view RowDescription(std::string_view row);
// The track number at the row's start.
int RowTrack(std::string_view row);

// A total length in minutes and seconds, the seconds carried into the
// minutes after each change.
struct TrackTotal {
  int minutes = 0;
  int seconds = 0;

  void Add(RowLength length);
  // Subtracts, through the total in seconds.
  void Remove(RowLength length);
  void Carry();
  // "Total :  [%d:%d]"
  std::string Label() const;
};
