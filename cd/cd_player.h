// SPDX-License-Identifier: GPL-3.0-or-later
// The CD player's state record, one for the whole run, and its commands.
#pragma once

#include "platform/core/types.h"

// An audio disc has at most 99 tracks; each play order holds every one of
// them and its end marker -1. A drive that reports more is read as 99.
constexpr int kMaxTracks = 99;
constexpr int kPlayOrderSize = kMaxTracks + 1;

// Every field starts at 0 and every play order empty.
struct CdPlayer {
  int deviceOpen = 0;
  int discReady = 0;
  int trayWasOpen = 0;
  unsigned deviceId = 0;
  int trackCount = 0;
  char discId[32] = "";
  int discKnown = 0;
  int playMode = 0;    // 0 normal, 1 random, 2 program
  int repeatMode = 0;  // 0 off, 1 repeat one, 2 repeat all
  int paused = 0;
  int* currentOrder = nullptr;
  int orderIndex = 0;
  int normalOrder[kPlayOrderSize] = {-1};
  int programOrder[kPlayOrderSize] = {-1};
  int randomOrder[kPlayOrderSize] = {-1};
  // 1 for a track of the disc that holds data, not sound (by track number);
  // the play orders leave such tracks out.
  int dataTrack[kMaxTracks + 1] = {};
  // Why the device did not open at the last try: which drive, image or file,
  // and what is wrong with it (the device's error detail); empty once it opened.
  char notReadyDetail[1024] = "";
};

extern CdPlayer Cd;

// No disc, empty play orders, as at program start.
void ResetCdPlayer();

LResult CdPlay(WindowHandle window, unsigned message, WParam wParam, LParam lParam);         // 8001
LResult CdStop(WindowHandle window, unsigned message, WParam wParam, LParam lParam);         // 8002
LResult CdPause(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 8003
LResult CdEject(WindowHandle window, unsigned message, WParam wParam, LParam lParam);        // 8004
LResult CdPrevious(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 8005
LResult CdNext(WindowHandle window, unsigned message, WParam wParam, LParam lParam);         // 8006
LResult CdRewindStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 8007
LResult CdForwardStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8008
LResult CdEditProgram(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8011
LResult CdProgramMode(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8012
LResult CdRandomMode(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 8013
LResult CdRepeatMode(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 8014

// Opens the device when it is not open yet, looks for a disc, and when one is
// there reads its table, identity and stored program list and shows it.
void DetectDisc();
// The disc has left the drive: no tracks, normal play, empty play orders.
void ForgetDisc();
// The device is to read another drive (a disc image chosen for this run):
// what plays stops, the disc in hand is forgotten, the device opens again on
// the new drive and its disc is looked for as at start-up. Nothing plays.
void ChangeCdDrive();
// The device's position on the LED.
void ShowPosition();
// While the disc plays: on from a place in the current track (the desktop's
// media controls ask for one), to the second, held to the track; as a held
// step moves it.
void SeekCdWithinTrack(long long milliseconds);
void RepaintCdPanel();
// Track, minutes and seconds on the LED; (88, 88, 88) shows dashes.
void DrawLed(int track, int minutes, int seconds);
// A successful completion notice of the CD device: the next entry, a repeat, or rest.
void CdEndOfTrack();
// A failure notice of the CD device: the disc could not be read on.
void CdPlayFailed();
