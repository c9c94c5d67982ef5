// The CD player's record and commands. Its behaviour comes with the CD player;
// until then each command leaves the player as it is.
#include "cd/cd_player.h"

CdPlayer Cd = {.discId = "", .currentOrder = Cd.normalOrder, .normalOrder = {-1}, .programOrder = {-1}, .randomOrder = {-1}};

void ResetCdPlayer() {
  Cd = CdPlayer{.discId = "", .normalOrder = {-1}, .programOrder = {-1}, .randomOrder = {-1}};
  Cd.currentOrder = Cd.normalOrder;
}

LResult CdPlay(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdStop(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdPause(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdEject(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdPrevious(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdNext(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdRewindStep(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdForwardStep(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdEditProgram(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdProgramMode(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdRandomMode(WindowHandle, unsigned, WParam, LParam) { return 0; }
LResult CdRepeatMode(WindowHandle, unsigned, WParam, LParam) { return 0; }

void DetectDisc() {}
void ForgetDisc() {}
void RepaintCdPanel() {}
void DrawLed(int, int, int) {}
void CdEndOfTrack() {}
