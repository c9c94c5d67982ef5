// Button faces, press tracking and the held-button repeat.
#include "shell/skin_buttons.h"

#include "cd/cd_player.h"
#include "midi/midi_deck.h"
#include "mixer/mixer_panel.h"
#include "platform/window/gdi.h"
#include "shell/rack_layout.h"
#include "shell/shell_state.h"
#include "wave/wave_commands.h"

namespace {

const SkinButton kSkinButtons[] = {
    {5002, 150, 151, 19, 19}, {5000, 154, 155, 19, 19}, {5001, 152, 153, 19, 19}, {5003, 164, 165, 19, 19},
    {5004, 156, 160, 50, 25}, {5005, 157, 161, 50, 25}, {5006, 158, 162, 26, 54}, {5007, 159, 163, 26, 54},
    {5008, 167, 168, 25, 18}, {5009, 169, 170, 25, 18}, {5010, 264, 265, 20, 20}, {6002, 216, 217, 25, 27},
    {6003, 218, 219, 25, 27}, {6004, 220, 221, 46, 27}, {6005, 222, 223, 26, 27}, {6006, 224, 225, 27, 27},
    {6007, 226, 227, 26, 27}, {6008, 228, 229, 27, 27}, {7001, 171, 172, 26, 27}, {7002, 173, 174, 24, 27},
    {7003, 175, 176, 47, 27}, {7004, 177, 178, 25, 18}, {7005, 179, 180, 24, 18}, {7006, 181, 182, 23, 18},
    {7007, 183, 184, 25, 18}, {7022, 113, 114, 18, 15}, {7027, 113, 114, 18, 15}, {7028, 253, 254, 97, 27},
    {4999, 110, 111, 50, 31}, {8001, 102, 103, 52, 23}, {8002, 104, 105, 52, 23}, {8003, 106, 107, 52, 23},
    {8004, 108, 109, 52, 23}, {8005, 113, 114, 18, 15}, {8006, 113, 114, 18, 15}, {8007, 113, 114, 18, 15},
    {8008, 113, 114, 18, 15}, {8009, 113, 114, 18, 15}, {8010, 113, 114, 18, 15}, {8011, 130, 131, 52, 23},
    {8012, 132, 133, 52, 23}, {8013, 135, 134, 52, 23}, {8014, 136, 137, 52, 23}, {4998, 144, 145, 28, 21},
};
static_assert(sizeof kSkinButtons / sizeof kSkinButtons[0] == 44);

LResult VolumeStep(int channel, StepDirection direction) {
  StepChannelVolume(channel, direction);
  return 0;
}

LResult MidiVolumeDown(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kMidiChannel, StepDirection::Down); }
LResult MidiVolumeUp(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kMidiChannel, StepDirection::Up); }
LResult WaveVolumeDown(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kWaveChannel, StepDirection::Down); }
LResult WaveVolumeUp(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kWaveChannel, StepDirection::Up); }
LResult CdVolumeDown(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kCdChannel, StepDirection::Down); }
LResult CdVolumeUp(WindowHandle, unsigned, WParam, LParam) { return VolumeStep(kCdChannel, StepDirection::Up); }

struct RepeatStep {
  unsigned commandId;
  WindowProcedure step;
};

const RepeatStep kRepeatSteps[] = {
    {5006, StepBalanceLeftCommand}, {5007, StepBalanceRightCommand}, {6005, MidiRewindStep},
    {6006, MidiForwardStep},        {6007, MidiVolumeDown},          {6008, MidiVolumeUp},
    {7004, RewindStep},             {7005, ForwardStep},             {7006, WaveVolumeDown},
    {7007, WaveVolumeUp},           {8007, CdRewindStep},            {8008, CdForwardStep},
    {8009, CdVolumeDown},           {8010, CdVolumeUp},
};
static_assert(sizeof kRepeatSteps / sizeof kRepeatSteps[0] == 14);

const ClickRegion kClickRegions[] = {
    {2, 7020, 230, 23, 23, 17},  {2, 7021, 276, 23, 23, 17}, {2, 7023, 132, 58, 126, 43}, {2, 7024, 271, 58, 126, 43},
    {2, 7025, 88, 117, 33, 15},  {2, 7026, 408, 117, 33, 15}, {1, 6001, 317, 13, 27, 27},  {1, 6009, 73, 9, 235, 35},
};
static_assert(sizeof kClickRegions / sizeof kClickRegions[0] == 8);

}  // namespace

HeldButtonRecord HeldButton = {0, 0};

const SkinButton* FindSkinButton(unsigned commandId) {
  for (const SkinButton& b : kSkinButtons) {
    if (b.commandId == commandId) {
      return &b;
    }
  }
  return nullptr;
}

bool IsRepeatableButton(unsigned commandId) {
  for (const RepeatStep& r : kRepeatSteps) {
    if (r.commandId == commandId) {
      return true;
    }
  }
  return false;
}

void TrackPress(unsigned commandId, unsigned itemAction, unsigned itemState) {
  if (itemAction == ODA_DRAWENTIRE) {
    return;
  }
  if (IsRepeatableButton(commandId) && itemAction == ODA_SELECT && (itemState & ODS_SELECTED) != 0) {
    HeldButton.active = 1;
    HeldButton.command = commandId;
    return;
  }
  HeldButton.active = 0;
}

void RunHeldRepeat() {
  for (const RepeatStep& r : kRepeatSteps) {
    if (r.commandId == HeldButton.command) {
      r.step(MainWindow, WM_COMMAND, HeldButton.command, 0);
      return;
    }
  }
}

LResult DrawSkinButton(WindowHandle, unsigned, WParam wParam, LParam lParam) {
  const auto* item = reinterpret_cast<const DrawItem*>(lParam);
  const unsigned commandId = static_cast<unsigned>(wParam);
  const SkinButton* button = FindSkinButton(commandId);
  if (button == nullptr || item == nullptr) {
    return 1;
  }
  const bool down = item->itemAction == ODA_SELECT && (item->itemState & ODS_SELECTED) != 0;
  GdiHandle bitmap = LoadBitmap(down ? button->downBitmap : button->upBitmap);
  if (bitmap != nullptr) {
    GdiHandle previous = SelectObject(MemoryDC, bitmap);
    BitBlt(item->dc, 0, 0, button->width, button->height, MemoryDC, 0, 0, SRCCOPY);
    SelectObject(MemoryDC, previous);
    DeleteObject(bitmap);
  }
  TrackPress(commandId, item->itemAction, item->itemState);
  if (WaveOn == 1) {
    DrawRecordButton();
  }
  return 1;
}

unsigned HitClickRegion(int x, int y) {
  for (const ClickRegion& r : kClickRegions) {
    const int on = r.panel == 1 ? MidiOn : WaveOn;
    if (!on) {
      continue;
    }
    const int top = r.panel == 1 ? MidiTop : WaveTop;
    if (r.x < x && x < r.x + r.width && top + r.y < y && y < top + r.y + r.height) {
      return r.commandId;
    }
  }
  return 0;
}
