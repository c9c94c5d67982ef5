// SPDX-License-Identifier: GPL-3.0-or-later
// The 3D form (dialog 273): the check box turns the 3D stage on or off at OK.
#include <cstdint>

#include "enhancement/chip_registers.h"
#include "enhancement/enhancement.h"
#include "enhancement/enhancement_forms.h"
#include "enhancement/enhancement_settings.h"

namespace {

void TurnThreeD(bool on) {
  const unsigned base = Enhancement.SoundChipBase;
  SelectSurroundRegister(base);
  if (on) {
    const int mode = ReadSettingInt("3DSound", "3DSoundOn", 3);
    WriteSettingInt("QSound", "QSoundMode", mode);
    std::uint8_t value = 0;
    if (SurroundValueOfMode(mode, &value)) WriteSurroundData(base, value);
  } else {
    const int mode = ReadSettingInt("3DSound", "3DSoundOff", 0);
    // Only the two ends of the range are written; the next start-up writes
    // any other stored mode.
    if (mode == 0 || mode == 4) WriteSurroundData(base, kSurroundModeValue[mode]);
    WriteSettingInt("QSound", "QSoundMode", mode);
  }
}

}  // namespace

std::intptr_t ThreeDForm(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  static const SwitchForm kThreeD = {"3DSound", "Turn3DSound", TurnThreeD};
  return RunSwitchForm(kThreeD, dialog, message, wParam);
}
