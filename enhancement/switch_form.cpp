// SPDX-License-Identifier: GPL-3.0-or-later
// The switch form (dialog 273) that 3D and KSound share: one check box, read
// from its setting when the form opens and stored at OK.
#include <cstdint>

#include "enhancement/enhancement_forms.h"
#include "enhancement/enhancement_settings.h"
#include "platform/window/dialog.h"

std::intptr_t RunSwitchForm(const SwitchForm& form, WindowHandle dialog, unsigned message, WParam wParam) {
  switch (message) {
    case WM_INITDIALOG:
      OpenForm(dialog);
      if (ReadSettingWord(form.section, form.key, "OFF", "ON")) CheckDlgButton(dialog, kTurnOnBox, BST_CHECKED);
      return 1;
    case WM_COMMAND:
      if (LowWord(wParam) == IDOK) {
        const bool on = IsDlgButtonChecked(dialog, kTurnOnBox) == BST_CHECKED;
        WriteSettingText(form.section, form.key, on ? "ON" : "OFF");
        form.turn(on);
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
