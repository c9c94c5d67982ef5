// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the disc in the drive: its tracks, its identity and its stored
// program list; forgetting it when it leaves; its position on the LED.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cd/cd_display.h"
#include "cd/cd_player.h"
#include "cd/cd_queries.h"
#include "cd/cd_text_suggestions.h"
#include "cd/disc_identity.h"
#include "cd/disc_title_file.h"
#include "cd/program_list_text.h"
#include "platform/mci/mci.h"

namespace {

constexpr unsigned kReplySize = 80;
constexpr int kDashes = 88;

void ShowDashes() { DrawLed(kDashes, kDashes, kDashes); }

// The reply starts empty, so a call that writes nothing does not match the word.
bool ReplyIs(const char* command, const char* word) {
  char reply[kReplySize] = "";
  mciSendString(command, reply, sizeof reply, nullptr);
  return std::strcmp(reply, word) == 0;
}

int QueryTrackCount() {
  char reply[kReplySize] = "";
  mciSendString("status cdaudio number of tracks", reply, sizeof reply, nullptr);
  const int count = ReadNumber(reply);
  // Cd.dataTrack and the play orders are sized for 99 tracks; a larger count would run past their
  // ends.
  return count < 0 ? 0 : count > kMaxTracks ? kMaxTracks : count;
}

// A device that cannot tell a track's type is taken to hold sound only.
bool IsDataTrack(int track) {
  char command[48];
  std::snprintf(command, sizeof command, "status cdaudio type track %d", track);
  return ReplyIs(command, "other");
}

// Needs trackCount and dataTrack set. With three tracks, the first of them data, the order is 2,
// 3, -1. Even 99 tracks of sound fill only slots 0 to 98 and leave the last one for -1.
void FillNormalOrder() {
  int n = 0;
  for (int track = 1; track <= Cd.trackCount; ++track) {
    if (!Cd.dataTrack[track]) {
      Cd.normalOrder[n++] = track;
    }
  }
  Cd.normalOrder[n] = -1;
}

void LoadProgramList() {
  // The limit of 99 entries keeps the last of the 100 slots for the end marker.
  const std::vector<int> entries =
      ReadProgramListEntries(ReadProgramListValue(Cd.discId), Cd.trackCount, Cd.dataTrack, kPlayOrderSize - 1);
  int n = 0;
  for (int track : entries) {
    Cd.programOrder[n++] = track;
  }
  Cd.programOrder[n] = -1;
}

}  // namespace

void DetectDisc() {
  if (!Cd.deviceOpen) {
    if (mciSendString("open cdaudio", nullptr, 0, nullptr) != 0) {
      // Kept for Play's message: a disc image whose file is missing says which.
      mciGetErrorDetail(Cd.notReadyDetail, sizeof Cd.notReadyDetail);
      ShowDashes();
      Cd.discReady = 0;
      return;
    }
    Cd.deviceOpen = 1;
    Cd.notReadyDetail[0] = '\0';
  }
  if (CdModeIs("open")) {
    Cd.trayWasOpen = 1;
    ShowDashes();
    return;
  }
  if (!ReplyIs("status cdaudio media present", "true")) {
    ShowDashes();
    Cd.discReady = 0;
    return;
  }

  Cd.discReady = 1;
  Cd.deviceId = mciGetDeviceID("cdaudio");
  mciSendString("set cdaudio time format tmsf", nullptr, 0, nullptr);
  Cd.trackCount = QueryTrackCount();
  int audioTracks = 0;
  for (int track = 1; track <= kMaxTracks; ++track) {
    Cd.dataTrack[track] = track <= Cd.trackCount && IsDataTrack(track) ? 1 : 0;
    audioTracks += track <= Cd.trackCount && !Cd.dataTrack[track] ? 1 : 0;
  }
  // A disc without a track of sound is no audio CD: the player waits for one.
  if (audioTracks == 0) {
    Cd.discReady = 0;
    Cd.trackCount = 0;
    ShowDashes();
    return;
  }

  std::vector<TrackLength> lengths;
  for (int track = 1; track <= Cd.trackCount; ++track) {
    lengths.push_back(QueryTrackLength(track));
  }
  const std::string id = FormatDiscId(lengths);
  std::snprintf(Cd.discId, sizeof Cd.discId, "%s", id.c_str());

  if (ReadTitleTrackCount(Cd.discId) == Cd.trackCount) {
    Cd.discKnown = 1;
    LoadProgramList();
  } else {
    Cd.discKnown = 0;
    Cd.programOrder[0] = -1;
  }
  // What the disc title file does not name, of a disc not named yet or a title left blank, its CD-Text suggests.
  ReadCdTextSuggestions(Cd.discId, Cd.trackCount);

  FillNormalOrder();
  Cd.randomOrder[0] = -1;
  Cd.currentOrder = Cd.normalOrder;
  Cd.playMode = 0;
  Cd.repeatMode = 0;
  Cd.orderIndex = 0;

  mciSendString("seek cdaudio to start", nullptr, 0, nullptr);

  ShowPosition();
  DrawPlayMode();
  DrawRepeatMode();
  DrawTrackGrid();
}

void ForgetDisc() {
  Cd.discReady = 0;
  Cd.trackCount = 0;
  Cd.playMode = 0;
  Cd.discKnown = 0;
  // currentOrder may point to any of these three, so all of them are emptied before the grid is
  // drawn.
  Cd.normalOrder[0] = -1;
  Cd.randomOrder[0] = -1;
  Cd.programOrder[0] = -1;
  ForgetCdTextSuggestions();
  DrawPlayState();
  DrawPlayMode();
  DrawTrackGrid();
}

void ShowPosition() {
  if (!Cd.discReady) {
    return;
  }
  const bool start = Cd.trayWasOpen == 1;
  // Used up by one reading; later calls ask for the current position until the tray is found open
  // again.
  Cd.trayWasOpen = 0;
  const DiscPosition position = QueryPosition(start);
  DrawLed(position.track, position.minutes, position.seconds);
}
