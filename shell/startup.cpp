// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up in its fixed order, the message loop, and the end.
#include <set>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "enhancement/enhancement.h"
#include "mixer/mixer_panel.h"
#include "platform/core/config_dir.h"
#include "platform/core/post.h"
#include "platform/media/recovery_file.h"
#include "platform/media/sequencer_synth_pool.h"
#include "platform/media/wave_file.h"
#include "platform/profile/profile.h"
#include "platform/window/close_signals.h"
#include "platform/window/drop_files.h"
#include "platform/window/message_box.h"
#include "platform/window/single_instance.h"
#include "platform/window/window.h"
#include "rack/rack_state.h"
#include "rack/settings.h"
#include "shell/dispatch.h"
#include "shell/launch_files.h"
#include "shell/lifecycle.h"
#include "shell/media_keys.h"
#include "shell/rack_layout.h"
#include "shell/rack_parts.h"
#include "shell/rack_place.h"
#include "shell/shell_state.h"
#include "shell/timer_tick.h"

namespace {

// A setting that cannot be written would be gone at the next start without a
// word; the user hears of it once for each file.
void TellSettingsNotSaved(const char* path, const char* why) {
  static std::set<std::string> told;
  if (!told.insert(path).second) {
    return;
  }
  const std::string text = std::string("Settings could not be saved in ") + path + ": " + why + ".";
  MessageBox(IsWindow(Rack.mainWindow) ? Rack.mainWindow : nullptr, text.c_str(), kRackTitle, MB_OK | MB_ICONWARNING);
}

// The names a later start handed over are sorted again here, where the
// problems are told: the start that named them has no window to tell them in.
void OpenHandedOverFiles(const std::vector<std::string>& names) {
  OpenLaunchFiles(SortLaunchFiles(names), kTape1Playlist);
}

// Takes a recording left unsaved by a run that died (killed, crashed, the
// power gone) and turns them into WAV files, and says where they are.
void RecoverUnsavedTakes() {
  const std::vector<std::string> takes = RecoverTakes(DataDirectory());
  if (takes.empty()) {
    return;
  }
  std::string text = takes.size() == 1
                         ? "A recording that was not saved when the program last ended was recovered:\n\n"
                         : "Recordings that were not saved when the program last ended were recovered:\n\n";
  for (const std::string& take : takes) {
    text += take + "\n";
  }
  MessageBox(Rack.mainWindow, text.c_str(), kRackTitle, MB_OK | MB_ICONINFORMATION);
}

void ReadPanelSwitches() {
  for (const RackPanelRow& row : kRackPanels) {
    if (HasSwitch(row.panel)) {
      Rack.shown[row.panel] = ReadYesSwitch("Rack", row.switchKey, "YES");
    }
  }
}

}  // namespace

void BringRackToFront() {
  if (IsWindow(Rack.mainWindow)) {
    ShowWindow(Rack.mainWindow, SW_RESTORE);
    SetForegroundWindow(Rack.mainWindow);
    SetFocus(Rack.mainWindow);
  }
}

bool StartRack() { return StartRack(LaunchFileSorting{}); }

bool StartRack(const LaunchFileSorting& launch) {
  const LaunchFiles& files = launch.files;
  // Media notices and mixer changes reach the window through its queue.
  SetMessagePoster(PostMessage);
  SetProfileWriteFailureHandler(TellSettingsNotSaved);

  RestoreEnhancement();
  ReadPanelSwitches();
  if (HandOverToRunningInstance(launch.names)) {
    return false;
  }
  PrepareLaunchFiles(files);

  WindowClass rackClass;
  rackClass.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  rackClass.procedure = WndProc;
  rackClass.iconName = "JOVRACKICON";
  rackClass.className = kRackClassName;
  if (RegisterClass(rackClass) == 0) {
    return false;
  }

  const int height = RackHeight() + 2;
  int x = 0;
  int y = 0;
  RackStartPlace(kRackWidth, height, x, y);
  WindowHandle window =
      CreateWindowEx(0, kRackClassName, kRackTitle, WS_POPUP | WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, x, y,
                     kRackWidth, height, nullptr, 0, nullptr);
  if (window == nullptr) {
    UnregisterClass(kRackClassName);
    return false;
  }
  Rack.mainWindow = window;
  ComputePanelTops();
  ListenForLaterInstances(BringRackToFront, OpenHandedOverFiles);
  CloseWindowOnTerminationSignals(Rack.mainWindow);
  // Files dragged from a file manager open on the deck they are dropped on.
  DragAcceptFiles(Rack.mainWindow, true);

  if (!CreateAllButtons()) {
    PostMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  // Screen readers, the keyboard and tooltips find the rack's keys and displays.
  DescribeRackParts();
  if (!OpenMixer()) {
    MessageBox(nullptr, "Mixer device can not be opened. Program terminated.", nullptr, MB_OK);
    PostMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  Shell.RackTimer = SetTimer(Rack.mainWindow, kRackTimerId, kRackTimerPeriodMs, RackTimerProc);
  if (Shell.RackTimer == 0) {
    MessageBox(nullptr, "Set Timer failure. Program terminated.", nullptr, MB_OK);
    PostMessage(Rack.mainWindow, WM_CLOSE, 0, 0);
  }
  DetectDisc();
  ShowWindow(Rack.mainWindow, SW_SHOWNORMAL);
  UpdateWindow(Rack.mainWindow);
  RemoveKilledSaveLeftovers();
  RecoverUnsavedTakes();
  PlayLaunchFiles(launch);
  return true;
}

int RunRackLoop() {
  const AcceleratorTable* accelerators = LoadAccelerators(kRackAccelerators);
  Message message;
  while (GetMessage(&message)) {
    if (TranslateAccelerator(Rack.mainWindow, accelerators, &message) == 0) {
      TranslateMessage(&message);
      DispatchMessage(&message);
    }
  }
  UnregisterClass(kRackClassName);
  return static_cast<int>(message.wParam);
}

int RackMain(const LaunchFileSorting& launch) {
  if (!StartRack(launch)) {
    return 0;
  }
  // The desktop's media keys reach the rack through the session bus, when there is one.
  StartRackMediaControls();
  // The MIDI deck's SoundFont loads on a thread of its own, so no open of a MIDI file waits for it.
  if (Rack.shown[RackPanel::Midi]) {
    PrepareSequencerSynth();
  }
  const int code = RunRackLoop();
  StopRackMediaControls();
  return code;
}
