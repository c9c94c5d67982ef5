// The 3D form (dialog 273): the check box turns the 3D stage on or off at OK.
#include <cstdint>

#include "enhancement/chip_registers.h"
#include "enhancement/enhancement.h"
#include "enhancement/enhancement_forms.h"
#include "enhancement/enhancement_settings.h"
#include "platform/window/dialog.h"

namespace {

void TurnThreeD(WindowHandle dialog) {
  const unsigned base = Enhancement.SoundChipBase;
  SelectSurroundRegister(base);
  if (IsDlgButtonChecked(dialog, kTurnOnBox) == BST_CHECKED) {
    WriteSettingText("3DSound", "Turn3DSound", "ON");
    const int mode = ReadSettingInt("3DSound", "3DSoundOn", 3);
    WriteSettingInt("QSound", "QSoundMode", mode);
    std::uint8_t value = 0;
    if (SurroundValueOfMode(mode, &value)) WriteSurroundData(base, value);
  } else {
    WriteSettingText("3DSound", "Turn3DSound", "OFF");
    const int mode = ReadSettingInt("3DSound", "3DSoundOff", 0);
    // Only the two ends of the range are written; the next start-up writes
    // any other stored mode.
    if (mode == 0 || mode == 4) WriteSurroundData(base, kSurroundModeValue[mode]);
    WriteSettingInt("QSound", "QSoundMode", mode);
  }
}

}  // namespace

std::intptr_t ThreeDForm(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenForm(dialog);
      if (ReadSettingWord("3DSound", "Turn3DSound", "OFF", "ON")) CheckDlgButton(dialog, kTurnOnBox, BST_CHECKED);
      return 1;
    case WM_COMMAND:
      if (LowWord(wParam) == IDOK) {
        TurnThreeD(dialog);
        EndDialog(dialog, 1);
        return 1;
      }
      if (LowWord(wParam) == IDCANCEL) {
        EndDialog(dialog, 0);
        return 1;
      }
      return 0;
    case WM_CLOSE:
      EndDialog(dialog, 0);
      return 1;
    default:
      return 0;
  }
}
