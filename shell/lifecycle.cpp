// WM_CREATE, WM_CLOSE, WM_DESTROY and the minimise button.
#include "shell/lifecycle.h"

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/mci/mci.h"
#include "platform/profile/profile.h"
#include "platform/window/gdi.h"
#include "platform/window/single_instance.h"
#include "shell/rack_layout.h"
#include "shell/shell_state.h"
#include "wave/wave_commands.h"

namespace {

GdiHandle MakeRackFont(int height) {
  return CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                    DEFAULT_QUALITY, VARIABLE_PITCH | FF_ROMAN, "Times New Roman");
}

void DeleteIfMade(GdiHandle& object) {
  if (object != nullptr) {
    DeleteObject(object);
    object = nullptr;
  }
}

}  // namespace

LResult OnCreateRack(WindowHandle window, unsigned, WParam, LParam) {
  MainWindow = window;
  DcHandle desktop = GetDC(nullptr);
  MemoryDC = CreateCompatibleDC(desktop);
  ReleaseDC(nullptr, desktop);
  if (MemoryDC == nullptr) {
    return -1;
  }
  CdTrackFont = MakeRackFont(14);
  CdTextFont = MakeRackFont(14);
  WaveFont = MakeRackFont(14);
  MidiFont = MakeRackFont(13);
  if (CdTrackFont == nullptr || CdTextFont == nullptr || WaveFont == nullptr || MidiFont == nullptr) {
    return -1;
  }
  Cd.normalOrder[0] = -1;
  Cd.programOrder[0] = -1;
  Cd.randomOrder[0] = -1;
  Tape1.path[0] = '\0';
  Tape2.path[0] = '\0';
  Midi.path[0] = '\0';
  return 0;
}

LResult OnCloseRack(WindowHandle window, unsigned, WParam, LParam) {
  if (RackTimer != 0) {
    KillTimer(MainWindow, kRackTimerId);
    RackTimer = 0;
  }
  if (DeckHasFile(Tape1)) {
    SendMessage(window, WM_COMMAND, 104, 0);
  }
  if (DeckHasFile(Tape2)) {
    SendMessage(window, WM_COMMAND, 106, 0);
  }
  if (MidiHasFile()) {
    SendMessage(window, WM_COMMAND, 113, 0);
  }
  if (Cd.discReady) {
    mciSendString("stop cdaudio", nullptr, 0, nullptr);
  }
  mciSendString("close cdaudio", nullptr, 0, nullptr);
  DestroyWindow(window);
  return 0;
}

LResult OnDestroyRack(WindowHandle, unsigned, WParam, LParam) {
  if (MemoryDC != nullptr) {
    DeleteDC(MemoryDC);
    MemoryDC = nullptr;
  }
  DeleteIfMade(CdTrackFont);
  DeleteIfMade(CdTextFont);
  DeleteIfMade(WaveFont);
  DeleteIfMade(MidiFont);
  CloseMixer();
  ForgetButtons();
  char settings[4200];
  BuildSettingsPath(settings, sizeof settings);
  WritePrivateProfileString("Rack", "CDAudioOn", CDAudioOn == 1 ? "YES" : "NO", settings);
  WritePrivateProfileString("Rack", "WaveOn", WaveOn == 1 ? "YES" : "NO", settings);
  WritePrivateProfileString("Rack", "MidiOn", MidiOn == 1 ? "YES" : "NO", settings);
  StopListeningForLaterInstances();
  PostQuitMessage(0);
  return 0;
}

LResult MinimiseRack(WindowHandle, unsigned, WParam, LParam) {
  ShowWindow(MainWindow, SW_MINIMIZE);
  return 0;
}
