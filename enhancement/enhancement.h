// SPDX-License-Identifier: GPL-3.0-or-later
// Sound enhancement: the sound chip's surround, 3D or KSound stage. The
// stored mode is programmed into the chip at start-up, and the mixer panel's
// enhancement button (5010) opens the form that fits the card.
#pragma once

#include "platform/core/types.h"

// The subsystem's state, one for the whole run.
struct EnhancementState {
  // 1 when the settings name at least one of the three stages at start-up;
  // the mixer panel then carries the enhancement button.
  int EnhancementPresent;
  // The chip's port base: [Temp] SB16BaseHex as start-up or the open form read it.
  unsigned SoundChipBase;
  // The KSound four-level form's level and the level it opened with; they
  // mean something only while that form is open.
  int ksoundLevel;
  int ksoundStartLevel;
};

extern EnhancementState Enhancement;

// Everything back to the state before start-up: no stage, no base.
void ResetEnhancementState();

// The first step of start-up, before any window exists: decides
// EnhancementPresent and programs the stored mode into the chip.
void RestoreEnhancement();

LResult ShowEnhancementDialog(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 5010
