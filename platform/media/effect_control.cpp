// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/effect_control.h"

// Hands every caller the same control, constructed once even if first calls race.
EffectControl& SharedEffectControl() {
  static EffectControl control;
  return control;
}
