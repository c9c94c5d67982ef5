// Surround, 3D and KSound: the chip's effect mode.
#pragma once

#include "platform/core/types.h"

// 1 when the settings say the card has one of the effect stages.
extern int EnhancementPresent;

// Programs the stored effect mode into the chip once at start-up.
void RestoreEnhancement();

LResult ShowEnhancementDialog(WindowHandle window, unsigned message, WParam wParam, LParam lParam);  // 5010
