// The skinned buttons: their faces, the held-button record and its repeat,
// and the click areas of the painted panels.
#pragma once

#include "platform/core/types.h"

struct SkinButton {
  unsigned commandId;
  unsigned upBitmap;
  unsigned downBitmap;
  int width;
  int height;
};

// The button looked up by its command, or nullptr.
const SkinButton* FindSkinButton(unsigned commandId);

struct HeldButtonRecord {
  int active;
  unsigned command;
};
extern HeldButtonRecord HeldButton;

bool IsRepeatableButton(unsigned commandId);
void TrackPress(unsigned commandId, unsigned itemAction, unsigned itemState);
// One step of the held button; the timer tick calls it while a button is held.
void RunHeldRepeat();

// WM_DRAWITEM.
LResult DrawSkinButton(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

struct ClickRegion {
  int panel;  // 1 MIDI, 2 wave
  unsigned commandId;
  int x, y, width, height;  // y from the panel's top
};

// The command of the first area hit (edges excluded), or 0.
unsigned HitClickRegion(int x, int y);
