// SPDX-License-Identifier: GPL-3.0-or-later
// WM_CREATE, WM_CLOSE, WM_DESTROY and the minimise button.
#include "shell/lifecycle.h"

#include <iterator>

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/mci/mci.h"
#include "platform/profile/profile_batch.h"
#include "platform/window/gdi.h"
#include "platform/window/single_instance.h"
#include "rack/command_ids.h"
#include "rack/rack_state.h"
#include "rack/settings.h"
#include "shell/rack_layout.h"
#include "shell/rack_place.h"
#include "shell/shell_state.h"
#include "wave/recording.h"
#include "wave/wave_commands.h"

namespace {

GdiHandle MakeRackFont(int height) {
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
}

// Takes the handle by reference and clears it, so a second call does nothing.
void DeleteIfMade(GdiHandle& object) {
  if (object != nullptr) {
    DeleteObject(object);
    object = nullptr;
  }
}

}  // namespace

// Returning -1 from WM_CREATE makes the creation of the window fail. Handles made before the
// failure stay in Rack, where OnDestroyRack looks for them.
LResult OnCreateRack(WindowHandle window, unsigned, WParam, LParam) {
  Rack.mainWindow = window;
  DcHandle desktop = GetDC(nullptr);
  Rack.MemoryDC = CreateCompatibleDC(desktop);
  // The screen's context is needed only as a model for MemoryDC; releasing it before the test
  // gives it back on failure too.
  ReleaseDC(nullptr, desktop);
  if (Rack.MemoryDC == nullptr) {
    return -1;
  }
  Rack.CdTrackFont = MakeRackFont(14);
  Rack.CdTextFont = MakeRackFont(14);
  Rack.WaveFont = MakeRackFont(14);
  Rack.MidiFont = MakeRackFont(13);
  if (Rack.CdTrackFont == nullptr || Rack.CdTextFont == nullptr || Rack.WaveFont == nullptr ||
      Rack.MidiFont == nullptr) {
    return -1;
  }
  Cd.normalOrder[0] = -1;
  Cd.programOrder[0] = -1;
  Cd.randomOrder[0] = -1;
  Wave.tape1.path.clear();
  Wave.tape2.path.clear();
  Midi.path[0] = '\0';
  return 0;
}

LResult OnCloseRack(WindowHandle window, unsigned, WParam, LParam) {
  // An unsaved recording the user keeps calls the close off.
  if (!ReleaseWaveDecksForClose()) {
    return 0;
  }
  if (Shell.RackTimer != 0) {
    KillTimer(Rack.mainWindow, kRackTimerId);
    Shell.RackTimer = 0;
  }
  if (DeckHasFile(Wave.tape1)) {
    SendMessage(window, WM_COMMAND, kTape1Close, 0);
  }
  // Sound still unsaved here is kept for the next start (the session ends):
  // the device stays open, and the program's exit leaves its recovery file.
  if (DeckHasFile(Wave.tape2) && Wave.tape2.modified != 1) {
    SendMessage(window, WM_COMMAND, kTape2Close, 0);
  }
  if (MidiHasFile()) {
    SendMessage(window, WM_COMMAND, kMidiClose, 0);
  }
  if (Cd.discReady) {
    mciSendString("stop cdaudio", nullptr, 0, nullptr);
  }
  mciSendString("close cdaudio", nullptr, 0, nullptr);
  KeepRackPlace();
  DestroyWindow(window);
  return 0;
}

LResult OnDestroyRack(WindowHandle, unsigned, WParam, LParam) {
  if (Rack.MemoryDC != nullptr) {
    DeleteDC(Rack.MemoryDC);
    Rack.MemoryDC = nullptr;
  }
  DeleteIfMade(Rack.CdTrackFont);
  DeleteIfMade(Rack.CdTextFont);
  DeleteIfMade(Rack.WaveFont);
  DeleteIfMade(Rack.MidiFont);
  CloseMixer();
  ForgetButtons();
  char settings[kSettingsPathSize];
  BuildSettingsPath(settings, sizeof settings);
  // The lowest panel's switch first: a new settings file lists them in the
  // order it always has. One write for all of them.
  ProfileBatch switches(settings);
  for (auto row = std::rbegin(kRackPanels); row != std::rend(kRackPanels); ++row) {
    if (HasSwitch(row->panel)) {
      switches.WriteString("Rack", row->switchKey, Rack.shown[row->panel] ? "YES" : "NO");
    }
  }
  switches.Commit();
  StopListeningForLaterInstances();
  PostQuitMessage(0);
  return 0;
}

// Acts on the stored main window, whichever window the message names.
LResult MinimiseRack(WindowHandle, unsigned, WParam, LParam) {
  ShowWindow(Rack.mainWindow, SW_MINIMIZE);
  return 0;
}
