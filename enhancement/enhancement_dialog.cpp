// SPDX-License-Identifier: GPL-3.0-or-later
// The enhancement button: the form that fits the card, and what the forms share.
#include <cstdio>

#include "enhancement/enhancement.h"
#include "enhancement/enhancement_forms.h"
#include "enhancement/enhancement_settings.h"
#include "platform/window/dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "rack/dialog_centre.h"

namespace {

const char* StageName(EnhancementStage stage) {
  switch (stage) {
    case EnhancementStage::Surround:
      return "surround";
    case EnhancementStage::ThreeD:
      return "3D";
    case EnhancementStage::KSound:
      return "KSound";
    case EnhancementStage::None:
      break;
  }
  return "";
}

}  // namespace

// The table is searched because the ids do not follow the levels: level 0 is button 1035, level 1
// is 1032. A setting of 7 finds no entry, and the 0 returned tells the form to check nothing.
unsigned ButtonOfLevel(int level) {
  for (const LevelButton& b : kLevelButtons) {
    if (b.level == level) return b.id;
  }
  return 0;
}

// Level 0 is a real level, so a miss has to be negative; callers test for >= 0.
int LevelOfButton(unsigned id) {
  for (const LevelButton& b : kLevelButtons) {
    if (b.id == id) return b.level;
  }
  return -1;
}

void OpenForm(WindowHandle dialog) {
  CentreDialogOnScreen(dialog);
  // Replaces the base kept since start-up. A form that copied SoundChipBase before this call still
  // holds the older one.
  Enhancement.SoundChipBase = ReadSoundChipBase();
}

LResult ShowEnhancementDialog(WindowHandle window, unsigned, WParam, LParam) {
  // The flags are read again at each press, so the form follows jov.ini as it stands now.
  const OemFlags flags = ReadOemFlags();
  const EnhancementStage stage = StageInUse(flags);
  if (flags.Count() > 1) {
    // Start-up programmed only one of them; say which one the form is for.
    char text[192];
    std::snprintf(text, sizeof text, "jov.ini names more than one sound enhancement. The %s stage is the one in use.",
                  StageName(stage));
    MessageBox(window, text, "Sound Enhancement", MB_OK | MB_ICONINFORMATION);
  }
  switch (stage) {
    case EnhancementStage::Surround:
      DialogBoxParam(kSurroundDialog, window, SurroundForm, 0);
      break;
    case EnhancementStage::ThreeD:
      DialogBoxParam(kThreeDDialog, window, ThreeDForm, 0);
      break;
    case EnhancementStage::KSound:
      // 2, also the default, means four levels; any other number means the switch.
      // RestoreEnhancement makes the same test, and the two must agree on which keys count.
      if (ReadSettingInt("KSound", "KSoundControl", 2) == 2) {
        DialogBoxParam(kSurroundDialog, window, KSoundLevelForm, 0);
      } else {
        DialogBoxParam(kThreeDDialog, window, KSoundSwitchForm, 0);
      }
      break;
    case EnhancementStage::None:
      break;
  }
  return 0;
}
