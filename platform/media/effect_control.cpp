/*
 * Builds the process's one control on the first call, thread-safely.
 */
#include "platform/media/effect_control.h"

EffectControl& SharedEffectControl() {
  static EffectControl control;
  return control;
}
