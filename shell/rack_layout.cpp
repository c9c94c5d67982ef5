// The button lists of the panels and the panel switches.
#include "shell/rack_layout.h"

#include <initializer_list>
#include <iterator>

#include "enhancement/enhancement.h"
#include "mixer/mixer_panel.h"
#include "platform/window/window.h"
#include "shell/rack_controls.h"

namespace {

WindowHandle mixerHandles[std::size(kMixerControls)] = {};
WindowHandle midiHandles[std::size(kMidiControls)] = {};
WindowHandle waveHandles[std::size(kWaveControls)] = {};
WindowHandle cdHandles[std::size(kCdControls)] = {};
WindowHandle footerHandles[std::size(kFooterControls)] = {};

// The enhancement key is the mixer list's last row, so without an effect
// stage the list simply ends one row earlier.
consteval bool EnhancementKeyComesLast() {
  bool seen = false;
  for (const Control& row : kMixerControls) {
    if (seen && !row.enhancementOnly) {
      return false;
    }
    seen = seen || row.enhancementOnly;
  }
  return true;
}
static_assert(EnhancementKeyComesLast());

// A row that gets a window: a button, and the enhancement key only with an effect stage.
bool HasWindow(const Control& row) {
  return !row.clickArea && (!row.enhancementOnly || Enhancement.EnhancementPresent);
}

WindowHandle CreateButton(const Control& row, int top) {
  return CreateWindowEx(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, row.x, top + row.y, row.width,
                        row.height, Rack.mainWindow, row.command, nullptr);
}

// The window of the list's first button, which tells whether the list exists.
WindowHandle FirstWindow(PlacementList list) {
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (HasWindow(list.rows[i])) {
      return list.handles[i];
    }
  }
  return nullptr;
}

bool CreateList(PlacementList list, int top) {
  if (FirstWindow(list) != nullptr) {
    return true;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (!HasWindow(list.rows[i])) {
      continue;
    }
    list.handles[i] = CreateButton(list.rows[i], top);
    if (list.handles[i] == nullptr) {
      return false;
    }
  }
  return true;
}

void DestroyList(PlacementList list) {
  if (FirstWindow(list) == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.handles[i] != nullptr) {
      DestroyWindow(list.handles[i]);
      list.handles[i] = nullptr;
    }
  }
}

void MoveList(PlacementList list, int top) {
  if (FirstWindow(list) == nullptr) {
    return;
  }
  for (std::size_t i = 0; i < list.rows.size(); ++i) {
    if (list.handles[i] != nullptr) {
      const Control& row = list.rows[i];
      SetWindowPos(list.handles[i], nullptr, row.x, top + row.y, 0, 0, SWP_NOZORDER | SWP_NOSIZE);
    }
  }
}

// Steps 1 to 3 of a re-arrangement for one list; false when it had to be
// created and could not be.
bool FollowSwitch(PlacementList list) {
  if (!PanelShown(list.panel)) {
    DestroyList(list);
    return true;
  }
  if (FirstWindow(list) != nullptr) {
    MoveList(list, PanelTop(list.panel));
    return true;
  }
  return CreateList(list, PanelTop(list.panel));
}

bool CreateShownList(PlacementList list) { return !PanelShown(list.panel) || CreateList(list, PanelTop(list.panel)); }

struct PanelSwitchRow {
  CommandId command;
  bool* panelSwitch;
  CommandId stopCommand;  // the panel's medium stops before the panel goes
};

const PanelSwitchRow kPanelSwitches[] = {
    {kMidiPanelSwitch, &Rack.MidiOn, kMidiStop},
    {kWavePanelSwitch, &Rack.WaveOn, kWaveStop},
    {kCdPanelSwitch, &Rack.CDAudioOn, kCdStop},
};

}  // namespace

PlacementList MixerPlacements() { return {RackPanel::Mixer, kMixerControls, mixerHandles}; }
PlacementList MidiPlacements() { return {RackPanel::Midi, kMidiControls, midiHandles}; }
PlacementList WavePlacements() { return {RackPanel::Wave, kWaveControls, waveHandles}; }
PlacementList CdPlacements() { return {RackPanel::Cd, kCdControls, cdHandles}; }
PlacementList FooterPlacements() { return {RackPanel::Footer, kFooterControls, footerHandles}; }
WindowHandle CloseButton() { return footerHandles[0]; }

void ForgetButtons() {
  for (PlacementList list :
       {MixerPlacements(), MidiPlacements(), WavePlacements(), CdPlacements(), FooterPlacements()}) {
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
      list.handles[i] = nullptr;
    }
  }
}

int CreateAllButtons() {
  // The minimise key and the mixer's list; then the decks, whose failures do
  // not count, except the CD panel's; then the close key.
  if (!CreateList(MixerPlacements(), Rack.MixerTop)) {
    return 0;
  }
  CreateShownList(MidiPlacements());
  CreateShownList(WavePlacements());
  if (!CreateShownList(CdPlacements())) {
    return 0;
  }
  return CreateList(FooterPlacements(), Rack.FooterTop) ? 1 : 0;
}

int RearrangeButtons() {
  FollowSwitch(MidiPlacements());
  FollowSwitch(WavePlacements());
  if (!FollowSwitch(CdPlacements())) {
    return 0;
  }
  MoveList(FooterPlacements(), Rack.FooterTop);
  return 1;
}

LResult PanelSwitch(WindowHandle, unsigned, WParam wParam, LParam) {
  const unsigned command = LowWord(wParam);
  const PanelSwitchRow* row = &kPanelSwitches[std::size(kPanelSwitches) - 1];
  for (const PanelSwitchRow& r : kPanelSwitches) {
    if (r.command == command) {
      row = &r;
    }
  }
  *row->panelSwitch = !*row->panelSwitch;
  if (!*row->panelSwitch) {
    SendMessage(Rack.mainWindow, WM_COMMAND, row->stopCommand, 0);
  }
  ComputePanelTops();
  SetWindowPos(Rack.mainWindow, nullptr, 0, 0, kRackWidth, RackHeight() + 2, SWP_NOZORDER | SWP_NOMOVE);
  RearrangeButtons();
  DrawRackLamps();
  return 0;
}
