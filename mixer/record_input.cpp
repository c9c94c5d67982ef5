// SPDX-License-Identifier: GPL-3.0-or-later
// REC.INPUT: the choice of what tape2 records, made on the card's
// recording-source control. A multiplexer records one source (radio
// buttons, dialog 255); a mixer-type list records any of them at once
// (check boxes, dialog 256). Each dialog reads the mixer as it opens and
// writes it only on OK.
#include <cstdint>

#include "mixer/mixer_device.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"
#include "platform/window/dialog.h"
#include "platform/window/window.h"
#include "rack/dialog_centre.h"
#include "rack/rack_state.h"

namespace {

constexpr unsigned kMuxDialog = 255;
constexpr unsigned kListDialog = 256;
constexpr unsigned kFirstRadio = 1024;  // "Line-In", "Mixer Out", "Audio CD", "MIC"
constexpr unsigned kFirstCheck = 1028;  // "Line-In", "MIDI", "Audio CD", "MIC"
constexpr unsigned kSourceCount = 4;

// The radio button checked while the multiplexer dialog is open.
unsigned CheckedRadio = kFirstRadio;

// WM_CLOSE and Cancel, the same in both dialogs; true when handled.
bool CommonDialogMessage(WindowHandle dialog, unsigned message, WParam wParam) {
  if (message == WM_CLOSE || (message == WM_COMMAND && LowWord(wParam) == IDCANCEL)) {
    EndDialog(dialog, 0);
    return true;
  }
  return false;
}

std::intptr_t MuxDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  if (message == WM_INITDIALOG) {
    CentreDialogOnScreen(dialog);
    std::int32_t sources[kSourceCount] = {};
    ReadRecordSources(sources, kSourceCount);
    CheckedRadio = kFirstRadio;
    for (unsigned i = 0; i < kSourceCount; ++i) {
      if (sources[i] != 0) {
        CheckedRadio = kFirstRadio + i;
        break;
      }
    }
    CheckRadioButton(dialog, kFirstRadio, kFirstRadio + kSourceCount - 1, CheckedRadio);
    return 1;
  }
  if (CommonDialogMessage(dialog, message, wParam)) {
    return 1;
  }
  if (message != WM_COMMAND) {
    return 0;
  }
  const unsigned id = LowWord(wParam);
  if (id >= kFirstRadio && id < kFirstRadio + kSourceCount) {
    CheckedRadio = id;
    CheckRadioButton(dialog, kFirstRadio, kFirstRadio + kSourceCount - 1, id);
    return 0;
  }
  if (id == IDOK) {
    std::int32_t sources[kSourceCount] = {};
    sources[CheckedRadio - kFirstRadio] = 1;
    WriteRecordSources(sources, kSourceCount);
    EndDialog(dialog, 0);
    return 1;
  }
  return 0;
}

std::intptr_t ListDialogProc(WindowHandle dialog, unsigned message, WParam wParam, LParam) {
  if (message == WM_INITDIALOG) {
    CentreDialogOnScreen(dialog);
    std::int32_t sources[kSourceCount] = {};
    ReadRecordSources(sources, kSourceCount);
    for (unsigned i = 0; i < kSourceCount; ++i) {
      CheckDlgButton(dialog, kFirstCheck + i, sources[i] != 0 ? BST_CHECKED : BST_UNCHECKED);
    }
    return 1;
  }
  if (CommonDialogMessage(dialog, message, wParam)) {
    return 1;
  }
  if (message == WM_COMMAND && LowWord(wParam) == IDOK) {
    std::int32_t sources[kSourceCount] = {};
    for (unsigned i = 0; i < kSourceCount; ++i) {
      sources[i] = IsDlgButtonChecked(dialog, kFirstCheck + i) == BST_CHECKED ? 1 : 0;
    }
    WriteRecordSources(sources, kSourceCount);
    EndDialog(dialog, 0);
    return 1;
  }
  return 0;
}

}  // namespace

LResult ShowRecordInputDialog(WindowHandle, unsigned, WParam, LParam) {
  if (Mixer.device.controlTable == nullptr) {
    return 0;
  }
  const std::uint32_t type = Mixer.device.controlTable[kRecordSourceSlot].control.dwControlType;
  if (type == MIXERCONTROL_CONTROLTYPE_MUX) {
    Rack.RecordSourceKind = kRecordSourceMux;
    DialogBoxParam(kMuxDialog, Rack.mainWindow, MuxDialogProc, 0);
  } else if (type == MIXERCONTROL_CONTROLTYPE_MIXER) {
    Rack.RecordSourceKind = kRecordSourceList;
    DialogBoxParam(kListDialog, Rack.mainWindow, ListDialogProc, 0);
  }
  return 0;
}
