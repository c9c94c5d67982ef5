// SPDX-License-Identifier: GPL-3.0-or-later
// The surround form (dialog 266): the chip follows every click; OK stores
// the mode the register holds, Cancel leaves the stored mode as it was.
#include <cstdint>

#include "enhancement/chip_registers.h"
#include "enhancement/enhancement.h"
#include "enhancement/enhancement_forms.h"
#include "enhancement/enhancement_settings.h"
#include "platform/window/dialog.h"

std::intptr_t SurroundForm(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  const unsigned base = Enhancement.SoundChipBase;
  switch (message) {
    case WM_INITDIALOG: {
      OpenForm(dialog);
      int mode = -1;
      // Mode 4 has no button: its register value leaves all four unchecked.
      if (SurroundModeOfValue(ReadSurroundRegister(Enhancement.SoundChipBase), &mode) && ButtonOfLevel(mode) != 0) {
        CheckRadioButton(dialog, kFirstLevelButton, kLastLevelButton, ButtonOfLevel(mode));
      }
      return 1;
    }
    case WM_COMMAND: {
      const unsigned id = LowWord(wParam);
      const int mode = LevelOfButton(id);
      if (mode >= 0 && HighWord(wParam) == BN_CLICKED) {
        CheckRadioButton(dialog, kFirstLevelButton, kLastLevelButton, id);
        WriteSurroundRegister(base, kSurroundModeValue[mode]);
        return 1;
      }
      if (id == IDOK) {
        // A value no mode has (another program's, or a wrong port's) stores
        // nothing, so the mode stored before is kept.
        int stored = -1;
        if (SurroundModeOfValue(ReadSurroundRegister(base), &stored)) WriteSettingInt("QSound", "QSoundMode", stored);
        EndDialog(dialog, 1);
        return 1;
      }
      if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    }
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}
