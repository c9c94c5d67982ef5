// The CD player's state record, one for the whole run, and its commands.
#pragma once

#include "platform/core/types.h"

constexpr int kPlayOrderSize = 44;  // 43 tracks and the end marker -1

struct CdPlayer {
  int deviceOpen;
  int discReady;
  int trayWasOpen;
  unsigned deviceId;
  int trackCount;
  char discId[32];
  int discKnown;
  int playMode;    // 0 normal, 1 random, 2 program
  int repeatMode;  // 0 off, 1 repeat one, 2 repeat all
  int paused;
  int* currentOrder;
  int orderIndex;
  int normalOrder[kPlayOrderSize];
  int programOrder[kPlayOrderSize];
  int randomOrder[kPlayOrderSize];
};

extern CdPlayer Cd;

// No disc, empty play orders, as at program start.
void ResetCdPlayer();

LResult CdPlay(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 8001
LResult CdStop(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 8002
LResult CdPause(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 8003
LResult CdEject(WindowHandle window, unsigned message, WParam wParam, LParam lParam);     // 8004
LResult CdPrevious(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8005
LResult CdNext(WindowHandle window, unsigned message, WParam wParam, LParam lParam);      // 8006
LResult CdRewindStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 8007
LResult CdForwardStep(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8008
LResult CdEditProgram(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8011
LResult CdProgramMode(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 8012
LResult CdRandomMode(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 8013
LResult CdRepeatMode(WindowHandle window, unsigned message, WParam wParam, LParam lParam);   // 8014

void DetectDisc();
void ForgetDisc();
void RepaintCdPanel();
// Track, minutes and seconds on the LED.
void DrawLed(int track, int minutes, int seconds);
// A successful completion notice of the CD device.
void CdEndOfTrack();
