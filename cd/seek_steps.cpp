// SPDX-License-Identifier: GPL-3.0-or-later
// The held rewind and fast forward: while the disc plays, each tick moves the
// play five seconds within the current track, never past either of its ends.
#include <cstdio>

#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "cd/play_order.h"

namespace {

// Turns a seek or a step into a new play command: it reads the position, works out a target in
// minutes and seconds, holds it within the track and plays from there to the track's end. The
// three entry points do nothing unless a disc is ready and playing, and finish through PlayOnFrom.
// No target is kept between ticks; each step starts from a fresh QueryPosition.
constexpr int kStepSeconds = 5;

// Plays from m:s of the position's track to the end of the current entry.
void PlayOnFrom(const DiscPosition& at, int minutes, int seconds, const TrackEnd& end) {
  char command[96];
  std::snprintf(command, sizeof command, "play cdaudio from %d:%d:%d to %d:%d:%d notify", at.track, minutes, seconds,
                at.track, end.minutes, end.seconds);
  SendCdCommand(command, true);
  ShowPosition();
}

}  // namespace

void SeekCdWithinTrack(long long milliseconds) {
  if (!Cd.discReady || !CdModeIs("playing")) {
    return;
  }
  const DiscPosition at = QueryPosition(false);
  const int track = CurrentTrack();
  if (track < 1) {
    return;
  }
  const TrackEnd end = PlayEndOf(QueryTrackLength(track));
  // With an end at 3:20 (200 seconds), a seek to 250000 ms gives 250, is held to 200 and becomes
  // 3:20.
  const long long endSeconds = end.minutes * 60LL + end.seconds;
  long long seconds = milliseconds < 0 ? 0 : milliseconds / 1000;
  if (seconds > endSeconds) seconds = endSeconds;
  PlayOnFrom(at, static_cast<int>(seconds / 60), static_cast<int>(seconds % 60), end);
}

LResult CdForwardStep(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady || !CdModeIs("playing")) {
    return 0;
  }
  const DiscPosition at = QueryPosition(false);
  const int track = CurrentTrack();
  if (track < 1) {
    return 0;
  }
  const TrackEnd end = PlayEndOf(QueryTrackLength(track));
  int minutes = at.minutes;
  int seconds = at.seconds + kStepSeconds;
  // One carry is enough while the position's seconds are below 60: 2:57 gives 62, which becomes
  // 3:02.
  if (seconds >= 60) {
    seconds -= 60;
    ++minutes;
  }
  if (minutes > end.minutes || (minutes == end.minutes && seconds >= end.seconds)) {
    minutes = end.minutes;
    seconds = end.seconds;
  }
  PlayOnFrom(at, minutes, seconds, end);
  return 0;
}

LResult CdRewindStep(WindowHandle, unsigned, WParam, LParam) {
  if (!Cd.discReady || !CdModeIs("playing")) {
    return 0;
  }
  const DiscPosition at = QueryPosition(false);
  int minutes = at.minutes;
  int seconds = at.seconds;
  // From 0:03 the step lands on 0:00; from 1:03 the other branch gives -2 seconds and borrows a
  // minute, for 0:58.
  if (minutes <= 0 && seconds < kStepSeconds) {
    minutes = 0;
    seconds = 0;
  } else {
    seconds -= kStepSeconds;
    if (seconds < 0) {
      seconds += 60;
      --minutes;
    }
  }
  const int track = CurrentTrack();
  if (track < 1) {
    return 0;
  }
  PlayOnFrom(at, minutes, seconds, PlayEndOf(QueryTrackLength(track)));
  return 0;
}
