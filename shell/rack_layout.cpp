// Panel tops, the button lists and the panel switches.
#include "shell/rack_layout.h"

#include <initializer_list>

#include "mixer/mixer_panel.h"
#include "platform/window/window.h"
#include "enhancement/enhancement.h"
#include "shell/shell_state.h"

int MixerTop = 0;
int MidiTop = kMixerHeight;
int WaveTop = kMixerHeight + kMidiHeight;
int CdTop = kMixerHeight + kMidiHeight + kWaveHeight;
int FooterTop = kMixerHeight + kMidiHeight + kWaveHeight + kCdHeight;

void ComputePanelTops() {
  MixerTop = 0;
  MidiTop = kMixerHeight;
  WaveTop = MidiOn ? MidiTop + kMidiHeight : MidiTop;
  CdTop = WaveOn ? WaveTop + kWaveHeight : WaveTop;
  FooterTop = CDAudioOn ? CdTop + kCdHeight : CdTop;
}

int RackHeight() {
  return kMixerHeight + kFooterHeight + kMidiHeight * MidiOn + kWaveHeight * WaveOn + kCdHeight * CDAudioOn;
}

namespace {

ControlPlacement mixerList[] = {
    {nullptr, 5002, 351, 56, 19, 19}, {nullptr, 5000, 351, 16, 19, 19}, {nullptr, 5001, 351, 36, 19, 19},
    {nullptr, 5003, 351, 76, 19, 19}, {nullptr, 5004, 430, 14, 50, 25}, {nullptr, 5005, 430, 51, 50, 25},
    {nullptr, 5006, 404, 18, 26, 54}, {nullptr, 5007, 480, 18, 26, 54}, {nullptr, 5008, 430, 81, 25, 18},
    {nullptr, 5009, 455, 81, 25, 18}, {nullptr, 5010, 374, 76, 20, 20},
};

ControlPlacement midiList[] = {
    {nullptr, 6002, 344, 13, 25, 27}, {nullptr, 6003, 369, 13, 25, 27}, {nullptr, 6004, 394, 13, 46, 27},
    {nullptr, 6005, 447, 13, 26, 27}, {nullptr, 6006, 473, 13, 27, 27}, {nullptr, 6007, 507, 13, 26, 27},
    {nullptr, 6008, 533, 13, 27, 27},
};

ControlPlacement waveList[] = {
    {nullptr, 7001, 463, 119, 26, 27}, {nullptr, 7002, 489, 119, 24, 27}, {nullptr, 7003, 513, 119, 47, 27},
    {nullptr, 7004, 463, 96, 25, 18},  {nullptr, 7005, 488, 96, 24, 18},  {nullptr, 7006, 512, 96, 23, 18},
    {nullptr, 7007, 535, 96, 25, 18},  {nullptr, 7022, 463, 67, 18, 15},  {nullptr, 7027, 463, 45, 18, 15},
    {nullptr, 7028, 463, 13, 97, 27},
};

ControlPlacement cdList[] = {
    {nullptr, 8001, 497, 105, 52, 23}, {nullptr, 8002, 393, 105, 52, 23}, {nullptr, 8003, 445, 105, 52, 23},
    {nullptr, 8004, 341, 105, 52, 23}, {nullptr, 8005, 352, 76, 18, 15},  {nullptr, 8006, 386, 76, 18, 15},
    {nullptr, 8007, 420, 76, 18, 15},  {nullptr, 8008, 454, 76, 18, 15},  {nullptr, 8009, 488, 76, 18, 15},
    {nullptr, 8010, 522, 76, 18, 15},  {nullptr, 8011, 89, 105, 52, 23},  {nullptr, 8012, 141, 105, 52, 23},
    {nullptr, 8013, 193, 105, 52, 23}, {nullptr, 8014, 245, 105, 52, 23},
};

template <typename T, int N>
constexpr int CountOf(T (&)[N]) {
  return N;
}

static_assert(CountOf(mixerList) == 11 && CountOf(midiList) == 7 && CountOf(waveList) == 10 && CountOf(cdList) == 14);

constexpr unsigned kMinimiseCommand = 4998;
constexpr unsigned kCloseCommand = 4999;
constexpr int kCloseX = 16;
constexpr int kCloseAboveFooter = 40;

WindowHandle closeButton = nullptr;

WindowHandle CreateButton(unsigned commandId, int x, int y, int width, int height) {
  return CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, width, height, MainWindow,
                        commandId, nullptr);
}

bool CreateList(PlacementList list, int top) {
  if (list.rows[0].handle != nullptr) {
    return true;
  }
  for (int i = 0; i < list.count; ++i) {
    ControlPlacement& row = list.rows[i];
    row.handle = CreateButton(row.commandId, row.x, top + row.y, row.width, row.height);
    if (row.handle == nullptr) {
      return false;
    }
  }
  return true;
}

void DestroyList(PlacementList list) {
  if (list.rows[0].handle == nullptr) {
    return;
  }
  for (int i = 0; i < list.count; ++i) {
    DestroyWindow(list.rows[i].handle);
    list.rows[i].handle = nullptr;
  }
}

void MoveList(PlacementList list, int top) {
  if (list.rows[0].handle == nullptr) {
    return;
  }
  for (int i = 0; i < list.count; ++i) {
    const ControlPlacement& row = list.rows[i];
    SetWindowPos(row.handle, nullptr, row.x, top + row.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  }
}

// Steps 1 to 3 of a re-arrangement for one list; false when it had to be
// created and could not be.
bool FollowSwitch(PlacementList list, int on, int top) {
  if (!on) {
    DestroyList(list);
    return true;
  }
  if (list.rows[0].handle != nullptr) {
    MoveList(list, top);
    return true;
  }
  return CreateList(list, top);
}

}  // namespace

PlacementList MixerPlacements() { return {mixerList, 10 + (EnhancementPresent ? 1 : 0)}; }
PlacementList MidiPlacements() { return {midiList, CountOf(midiList)}; }
PlacementList WavePlacements() { return {waveList, CountOf(waveList)}; }
PlacementList CdPlacements() { return {cdList, CountOf(cdList)}; }
WindowHandle CloseButton() { return closeButton; }

void ForgetButtons() {
  for (PlacementList list : {PlacementList{mixerList, CountOf(mixerList)}, MidiPlacements(), WavePlacements(),
                             CdPlacements()}) {
    for (int i = 0; i < list.count; ++i) {
      list.rows[i].handle = nullptr;
    }
  }
  closeButton = nullptr;
}

int CreateAllButtons() {
  if (CreateButton(kMinimiseCommand, 27, MixerTop + 14, 28, 21) == nullptr) {
    return 0;
  }
  if (!CreateList(MixerPlacements(), MixerTop)) {
    return 0;
  }
  if (MidiOn) {
    CreateList(MidiPlacements(), MidiTop);
  }
  if (WaveOn) {
    CreateList(WavePlacements(), WaveTop);
  }
  if (CDAudioOn && !CreateList(CdPlacements(), CdTop)) {
    return 0;
  }
  closeButton = CreateButton(kCloseCommand, kCloseX, FooterTop - kCloseAboveFooter, 50, 31);
  return closeButton != nullptr ? 1 : 0;
}

int RearrangeButtons() {
  FollowSwitch(MidiPlacements(), MidiOn, MidiTop);
  FollowSwitch(WavePlacements(), WaveOn, WaveTop);
  if (!FollowSwitch(CdPlacements(), CDAudioOn, CdTop)) {
    return 0;
  }
  SetWindowPos(closeButton, nullptr, kCloseX, FooterTop - kCloseAboveFooter, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
  return 1;
}

LResult PanelSwitch(WindowHandle, unsigned, WParam wParam, LParam) {
  const unsigned command = LowWord(wParam);
  int* panelSwitch = command == 5000 ? &MidiOn : command == 5001 ? &WaveOn : &CDAudioOn;
  const unsigned stopCommand = command == 5000 ? 6002 : command == 5001 ? 7002 : 8002;
  *panelSwitch = *panelSwitch ? 0 : 1;
  if (!*panelSwitch) {
    SendMessage(MainWindow, WM_COMMAND, stopCommand, 0);
  }
  ComputePanelTops();
  SetWindowPos(MainWindow, nullptr, 0, 0, kRackWidth, RackHeight() + 2, SWP_NOZORDER | SWP_NOMOVE);
  RearrangeButtons();
  DrawRackLamps();
  return 0;
}
