// SPDX-License-Identifier: GPL-3.0-or-later
// The skinned buttons: their faces, the held-button record and its repeat,
// and the click areas of the painted panels. Faces, steps and areas come
// from the panels' control tables (shell/rack_controls.h).
#pragma once

#include "platform/core/types.h"
#include "shell/shell_state.h"

bool IsRepeatableButton(unsigned commandId);
void TrackPress(unsigned commandId, unsigned itemAction, unsigned itemState);
// One step of the held button; the timer tick calls it while a button is held.
void RunHeldRepeat();

// WM_DRAWITEM.
LResult DrawSkinButton(WindowHandle window, unsigned message, WParam wParam, LParam lParam);

// The command of the first click area hit (edges excluded) on a shown panel, or 0.
unsigned HitClickRegion(int x, int y);
