// SPDX-License-Identifier: GPL-3.0-or-later
#include "devices/devices_dialog.h"

#include <string>
#include <vector>

#include "devices/device_changes.h"
#include "devices/device_choices.h"
#include "devices/device_settings.h"
#include "platform/mixerdev/mixer.h"
#include "platform/window/dialog.h"
#include "platform/window/file_dialog.h"
#include "platform/window/message_box.h"
#include "platform/window/window.h"
#include "rack/dialog_centre.h"

namespace {

// Runs the Devices dialog on one DialogState, which lives on the stack of ShowDevicesDialog. The
// settings, choices and moment are read before the dialog opens; WM_INITDIALOG stores the state's
// address with the window and fills the controls, and later commands fetch it from there. OK reads
// the fields back, writes what changed and then applies it, in that order. Browse only puts a path
// into a field, so nothing is saved before OK.
constexpr const char* kCaption = "Devices";

// Stays as it was when the dialog opened. The fields start from before, and OK compares with it;
// now serves the notes only.
struct DialogState {
  DeviceSettings before;
  DeviceChoices choices;
  DeviceMoment now;
};

// Ids count up from their base in DeviceKey order: SoundFont is 3, so its combo box is 1201 + 3 =
// 1204 and its note 1211 + 3 = 1214. A change of order in the enum or the ids alone would reach
// the wrong control.
unsigned ComboOf(DeviceKey key) { return kDevicesOutput + static_cast<unsigned>(key); }
unsigned NoteOf(DeviceKey key) { return kDevicesOutputNote + static_cast<unsigned>(key); }

std::string NoteText(DeviceKey key, const DialogState& state) {
  std::string note = TakesEffectNote(key, state.now);
  if (key == DeviceKey::Mixer) note += " Now: " + MixerDeviceDescription() + ".";
  return note;
}

void FillDialog(WindowHandle dialog, const DialogState& state) {
  for (std::size_t i = 0; i < kDeviceKeyCount; ++i) {
    const auto key = static_cast<DeviceKey>(i);
    const std::vector<DeviceChoice>& rows = state.choices[key];
    for (const DeviceChoice& row : rows)
      SendDlgItemMessage(dialog, ComboOf(key), CB_ADDSTRING, 0, reinterpret_cast<LParam>(row.label.c_str()));
    // The choices were built from this same before, so its value has a row. The row number serves
    // as the combo box index, so the rows must stand in the order they were added.
    const int current = ChoiceRow(rows, state.before[key]);
    SendDlgItemMessage(dialog, ComboOf(key), CB_SETCURSEL, static_cast<WParam>(current), 0);
    SetDlgItemText(dialog, NoteOf(key), NoteText(key, state).c_str());
  }
}

// The file dialog for a SoundFont or a disc image; its choice goes into the field.
void Browse(WindowHandle dialog, DeviceKey key) {
  const bool soundFont = key == DeviceKey::SoundFont;
  // Pairs of label and pattern, each ended by a null; the literal's own closing null makes the
  // double null that ends the list.
  static const char kSoundFontFilter[] = "SoundFonts (*.sf2)\0*.sf2\0All Files (*.*)\0*\0";
  static const char kDiscImageFilter[] = "Disc Images (*.cue)\0*.cue\0All Files (*.*)\0*\0";
  std::vector<char> file(4096, '\0');
  OpenFileName ofn;
  ofn.owner = dialog;
  ofn.filter = soundFont ? kSoundFontFilter : kDiscImageFilter;
  ofn.file = file.data();
  ofn.fileSize = static_cast<unsigned>(file.size());
  ofn.title = soundFont ? "Choose a SoundFont" : "Choose a Disc Image";
  ofn.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  // Cancelling leaves the field as it was. The path set here is read back on OK like a typed one.
  if (GetOpenFileName(&ofn) && file[0] != '\0') SetDlgItemText(dialog, ComboOf(key), file.data());
}

DeviceSettings Chosen(WindowHandle dialog, const DialogState& state) {
  DeviceSettings chosen;
  for (std::size_t i = 0; i < kDeviceKeyCount; ++i) {
    const auto key = static_cast<DeviceKey>(i);
    // Uses the field's text and not the selected row, so a name or path typed in counts too.
    chosen[key] = ChoiceValue(state.choices[key], DlgItemText(dialog, ComboOf(key)));
  }
  return chosen;
}

// What waits for later, one line for each key; "" when everything changed at once.
std::string LaterText(const std::vector<std::pair<DeviceKey, DeviceTakesEffect>>& outcome) {
  std::string text;
  for (const auto& [key, when] : outcome) {
    if (when == DeviceTakesEffect::Now) continue;
    std::string line = std::string("The ") + DeviceKeyText(key) + " changes " + TakesEffectText(when) + ".";
    text += (text.empty() ? "" : "\n") + line;
  }
  return text;
}

// OK: every change checked first; with a problem, nothing is written and the dialog stays.
bool Accept(WindowHandle dialog, const DialogState& state) {
  const DeviceSettings chosen = Chosen(dialog, state);
  std::string problem;
  if (!WriteDeviceSettings(state.before, chosen, problem)) {
    MessageBox(dialog, problem.c_str(), kCaption, MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  // The same comparison as inside the write, so the keys applied are just those written. With no
  // change the outcome is empty and no message appears.
  const std::string later = LaterText(ApplyDeviceChanges(ChangedDeviceKeys(state.before, chosen)));
  if (!later.empty()) MessageBox(dialog, later.c_str(), kCaption, MB_OK | MB_ICONINFORMATION);
  return true;
}

std::intptr_t DevicesProcedure(WindowHandle dialog, unsigned message, WParam wParam, LParam lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* state = reinterpret_cast<DialogState*>(lParam);
      // Must be stored now: lParam carries the state only in this message, and WM_COMMAND reads it
      // back from the window.
      SetWindowUserData(dialog, state);
      CentreDialogOnScreen(dialog);
      FillDialog(dialog, *state);
      return 1;
    }
    case WM_COMMAND: {
      auto* state = static_cast<DialogState*>(GetWindowUserData(dialog));
      switch (LowWord(wParam)) {
        case IDOK:
          if (Accept(dialog, *state)) EndDialog(dialog, IDOK);
          return 1;
        case IDCANCEL:
          EndDialog(dialog, IDCANCEL);
          return 1;
        case kDevicesSoundFontBrowse:
          Browse(dialog, DeviceKey::SoundFont);
          return 1;
        case kDevicesCdDriveBrowse:
          Browse(dialog, DeviceKey::CDAudio);
          return 1;
        default:
          return 0;
      }
    }
    case WM_CLOSE:
      EndDialog(dialog, IDCANCEL);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

LResult ShowDevicesDialog(WindowHandle window, unsigned, WParam, LParam) {
  DialogState state;
  state.before = ReadDeviceSettings();
  // Needs the settings first, to offer a set value that the machine does not list.
  state.choices = ListDeviceChoices(state.before);
  state.now = CurrentDeviceMoment();
  // The call is modal and returns only when the dialog has ended, so the address of the local
  // state holds for as long as the procedure uses it.
  DialogBoxParam(kDevicesDialog, window, DevicesProcedure, reinterpret_cast<LParam>(&state));
  return 0;
}
