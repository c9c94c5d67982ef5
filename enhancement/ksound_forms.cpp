// SPDX-License-Identifier: GPL-3.0-or-later
// The KSound forms: four levels on dialog 266 (the chip follows every click,
// Cancel puts the opening level back) or a switch on dialog 273.
#include <cstdint>

#include "enhancement/chip_registers.h"
#include "enhancement/enhancement.h"
#include "enhancement/enhancement_forms.h"
#include "enhancement/enhancement_settings.h"
#include "platform/window/dialog.h"

// Runs the two KSound forms against jov.ini and the chip. The level form keeps its current and
// opening levels in Enhancement between messages: a click writes the chip at once, OK stores the
// level, and Cancel or closing writes the opening level back. The switch form leaves its messages
// to RunSwitchForm, which calls TurnKSound after storing the box.
std::intptr_t KSoundLevelForm(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  const unsigned base = Enhancement.SoundChipBase;
  switch (message) {
    case WM_INITDIALOG: {
      OpenForm(dialog);
      // The opening level comes from the setting, not from the chip, so Cancel writes back what
      // jov.ini named. A level without a button is kept too, and OK stores it again unless a
      // button was clicked.
      Enhancement.ksoundLevel = Enhancement.ksoundStartLevel = ReadSettingInt("KSound", "KSoundMode", 0);
      const unsigned button = ButtonOfLevel(Enhancement.ksoundLevel);
      if (button != 0) CheckRadioButton(dialog, kFirstLevelButton, kLastLevelButton, button);
      return 1;
    }
    case WM_COMMAND: {
      const unsigned id = LowWord(wParam);
      const int level = LevelOfButton(id);
      if (level >= 0 && HighWord(wParam) == BN_CLICKED) {
        CheckRadioButton(dialog, kFirstLevelButton, kLastLevelButton, id);
        Enhancement.ksoundLevel = level;
        WriteKSoundByte(base, level);
        return 1;
      }
      if (id == IDOK) {
        WriteSettingInt("KSound", "KSoundMode", Enhancement.ksoundLevel);
        EndDialog(dialog, 1);
        return 1;
      }
      if (id == IDCANCEL) {
        WriteKSoundByte(base, Enhancement.ksoundStartLevel);
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    }
    case WM_CLOSE:
      WriteKSoundByte(base, Enhancement.ksoundStartLevel);
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}

namespace {

void TurnKSound(bool on) {
  // RestoreEnhancement reads the same keys with the same defaults, 3 and 0; change them together.
  const int byte = on ? ReadSettingInt("KSound", "KSoundOn", 3) : ReadSettingInt("KSound", "KSoundOff", 0);
  WriteKSoundByte(Enhancement.SoundChipBase, byte);
}

}  // namespace

std::intptr_t KSoundSwitchForm(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  static const SwitchForm kKSound = {"KSound", "TurnKSound", TurnKSound};
  return RunSwitchForm(kKSound, dialog, message, wParam);
}
