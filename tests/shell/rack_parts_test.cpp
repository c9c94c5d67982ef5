// SPDX-License-Identifier: GPL-3.0-or-later
// The rack's parts as screen readers, the keyboard and tooltips get them:
// one for every control of a shown panel, named and described from its row,
// with its role and states; the mixer's levels and balances set step by step;
// the readings of the displays; and the keyboard working the real rack.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "cd/cd_player.h"
#include "mixer/channel_strips.h"
#include "mixer/mixer_levels.h"
#include "mixer/mixer_state.h"
#include "platform/window/gdi.h"
#include "platform/window/window_parts.h"
#include "rack/rack_state.h"
#include "shell/rack_controls.h"
#include "shell/rack_parts.h"
#include "shell/rack_readings.h"
#include "shell/shell_state.h"
#include "tests/support/rack_fixture.h"
#include "wave/wave_deck.h"

namespace {

std::vector<WindowPart> Parts() {
  std::vector<WindowPart> parts;
  ListRackParts(&parts);
  return parts;
}

const WindowPart* Named(const std::vector<WindowPart>& parts, const std::string& name) {
  for (const WindowPart& p : parts) {
    if (p.name == name) {
      return &p;
    }
  }
  return nullptr;
}

const WindowPart* WithId(const std::vector<WindowPart>& parts, unsigned id) {
  for (const WindowPart& p : parts) {
    if (p.id == id) {
      return &p;
    }
  }
  return nullptr;
}

std::vector<std::string> NamesFrom(const std::vector<WindowPart>& parts, const std::string& first, std::size_t n) {
  std::vector<std::string> names;
  bool on = false;
  for (const WindowPart& p : parts) {
    on = on || p.name == first;
    if (on && names.size() < n) {
      names.push_back(p.name);
    }
  }
  return names;
}

TEST(RackPartRows, EveryControlHasANameAndWhatItDoes) {
  std::set<std::string> names;
  for (const PanelParts& panel : kRackPanelParts) {
    for (const Control& row : panel.controls) {
      ASSERT_NE(row.name, nullptr) << row.command;
      ASSERT_NE(row.help, nullptr) << row.command;
      EXPECT_GT(std::string(row.help).size(), 8u) << row.command;
      EXPECT_TRUE(names.insert(row.name).second) << "two controls are called " << row.name;
      // Only a click area can be a display, and a display latches nothing.
      EXPECT_TRUE(row.reading == nullptr || (row.clickArea && row.latched == nullptr)) << row.command;
    }
  }
}

using RackParts = RackFixture;

TEST_F(RackParts, EveryControlOfTheShownPanelsIsAPartWithItsRole) {
  StartRackAndSettle();
  const std::vector<WindowPart> parts = Parts();
  std::size_t controls = 0;
  for (const PanelParts& panel : kRackPanelParts) {
    for (const Control& row : panel.controls) {
      if (row.enhancementOnly) {
        continue;  // no effect stage in a fresh configuration
      }
      ++controls;
      const WindowPart* part = WithId(parts, row.command);
      ASSERT_NE(part, nullptr) << row.name;
      std::string name = row.name;
      if (name.rfind("{channel}", 0) == 0) {
        name.replace(0, 9, "MASTER");  // the channel selected at the start
      }
      EXPECT_EQ(part->name, name);
      EXPECT_EQ(part->description, row.help);
      const PartRole want = row.reading != nullptr   ? PartRole::Text
                            : row.latched != nullptr ? PartRole::ToggleButton
                                                     : PartRole::PushButton;
      EXPECT_EQ(part->role, want) << row.name;
    }
  }
  // Besides: the CD display, six levels and the five balances of the stereo channels.
  EXPECT_EQ(parts.size(), controls + 1 + 6 + 5);
  ASSERT_NE(Named(parts, "CD display"), nullptr);
  EXPECT_FALSE(Named(parts, "CD display")->actionable);
  EXPECT_EQ(Named(parts, "MIC balance"), nullptr) << "a mono channel has no balance";
  // Only the wave panel's F11 and F12 have keys of their own.
  EXPECT_EQ(Named(parts, "TAPE play")->shortcut, "F11");
  EXPECT_EQ(Named(parts, "TAPE stop")->shortcut, "F12");
  EXPECT_EQ(Named(parts, "CD play")->shortcut, "");
}

TEST_F(RackParts, AHiddenPanelHasNoPartsAndTheOthersReadInOrder) {
  WriteSettings("[Rack]\nMidiOn=NO\nWaveOn=YES\nCDAudioOn=YES\n");
  StartRackAndSettle();
  const std::vector<WindowPart> parts = Parts();
  for (const Control& row : kMidiControls) {
    EXPECT_EQ(Named(parts, row.name), nullptr) << row.name << " of the hidden MIDI panel";
  }
  EXPECT_EQ(parts.front().name, "Minimise");
  EXPECT_EQ(parts.back().name, "Power");
  // A group of keys reads in lines, left to right.
  const std::vector<std::string> transport = {"CD previous track", "CD next track", "CD rewind", "CD fast forward",
                                              "CD volume down",    "CD volume up",  "CD eject",  "CD stop",
                                              "CD pause",          "CD play"};
  EXPECT_EQ(NamesFrom(parts, "CD previous track", transport.size()), transport);
  const std::vector<std::string> channels = {"MASTER level", "MASTER balance", "MIDI level", "MIDI balance"};
  EXPECT_EQ(NamesFrom(parts, "MASTER level", channels.size()), channels);
  // The CD panel's parts stand where the panel now is, 50 pixels higher.
  EXPECT_EQ(Named(parts, "CD play")->rect.top, 110 + 160 + 105);
}

TEST_F(RackParts, StatesAndNamesFollowWhatTheRackDoes) {
  StartRackAndSettle();
  EXPECT_EQ(Named(Parts(), "MIDI panel")->states & kPartChecked, kPartChecked);
  EXPECT_EQ(Named(Parts(), "MASTER level")->states & kPartSelected, kPartSelected);
  EXPECT_EQ(Named(Parts(), "TAPE I")->states & kPartSelected, kPartSelected);
  EXPECT_EQ(Named(Parts(), "MASTER mute")->states & kPartChecked, 0u);

  SendMessage(Rack.mainWindow, WM_COMMAND, kMute, 0);
  Settle();
  EXPECT_EQ(Named(Parts(), "MASTER mute")->states & kPartChecked, kPartChecked);
  // The mixer's keys are named after the channel they act on.
  SendMessage(Rack.mainWindow, WM_COMMAND, kNextChannel, 0);
  Settle();
  const std::vector<WindowPart> parts = Parts();
  ASSERT_NE(Named(parts, "MIDI volume up"), nullptr);
  EXPECT_EQ(Named(parts, "MIDI volume up")->id, unsigned{kVolumeUp});
  EXPECT_EQ(Named(parts, "MIDI mute")->states & kPartChecked, 0u);
  EXPECT_EQ(Named(parts, "MIDI level")->states & kPartSelected, kPartSelected);
  EXPECT_EQ(Named(parts, "MASTER level")->states & kPartSelected, 0u);

  ActivateRackPart(kTape2Label);
  Settle();
  EXPECT_EQ(Wave.SelectedWaveDeck, 2);
  EXPECT_EQ(Named(Parts(), "TAPE II")->states & kPartSelected, kPartSelected);
  // A panel switch pressed through its part goes as its click does.
  ActivateRackPart(kMidiPanelSwitch);
  Settle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
  EXPECT_EQ(Named(Parts(), "MIDI panel")->states & kPartChecked, 0u);
  EXPECT_EQ(Named(Parts(), "MIDI play"), nullptr);
}

TEST_F(RackParts, LevelsAndBalancesAreSetStepByStep) {
  StartRackAndSettle();
  const MixerChannel& wave = Mixer.channels[kWaveChannel];
  struct Case {
    unsigned part;
    int value;
  };
  static const Case kCases[] = {
      {kChannelLevelPart + kWaveChannel, 8},   {kChannelLevelPart + kWaveChannel, 0},
      {kChannelLevelPart + kWaveChannel, 16},  {kChannelBalancePart + kWaveChannel, -5},
      {kChannelBalancePart + kWaveChannel, 3}, {kChannelBalancePart + kWaveChannel, 0},
  };
  for (const Case& c : kCases) {
    SetRackPartValue(c.part, c.value);
    const std::vector<WindowPart> parts = Parts();
    const WindowPart* part = WithId(parts, c.part);
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->value, c.value) << part->name;
  }
  EXPECT_EQ(LitSegmentCount(wave.left, wave.minLeft, wave.stepLeft), kSegmentsPerBar);
  // The balance was set on WAVE; the selected channel stays MASTER.
  EXPECT_EQ(Mixer.selectedChannel, int{kMaster});
  // A held key pressed by a screen reader takes one step.
  const std::uint32_t before = wave.left;
  ActivateRackPart(kWaveVolumeDown);
  EXPECT_EQ(wave.left, before - wave.stepLeft);
}

TEST_F(RackParts, TheDisplaysReadWhatTheyShow) {
  StartRackAndSettle();
  EXPECT_EQ(ReadTape1Display(), "TAPE I: no file");
  EXPECT_EQ(ReadMidiDisplay(), "MIDI: no file");
  Cd.discReady = 0;
  EXPECT_EQ(ReadCdDisplay(), "No disc");
  Cd.discReady = 1;
  Cd.playMode = 1;
  Cd.repeatMode = 2;
  mci.replies["status cdaudio mode"] = "playing";
  mci.replies["status cdaudio position"] = "03:01:07:00";
  EXPECT_EQ(ReadCdDisplay().rfind("Track 03, 01:07, playing, random play, repeat all", 0), 0u) << ReadCdDisplay();
  mci.replies["status cdaudio mode"] = "open";
  EXPECT_EQ(ReadCdDisplay(), "The tray is open");
  Cd.discReady = 0;
}

TEST_F(RackParts, TheKeyboardWorksTheRackAndLeavesItsPictureAlone) {
  StartRackAndSettle();
  DcHandle dc = GetDC(Rack.mainWindow);
  std::vector<ColorRef> before;
  for (int x = 20; x < 62; ++x) {
    before.push_back(GetPixel(dc, x, 12));
  }
  PostMessage(Rack.mainWindow, WM_KEYDOWN, VK_TAB, 0);
  Settle();
  EXPECT_EQ(FocusedPart(Rack.mainWindow), unsigned{kMinimise});
  std::vector<ColorRef> after;
  for (int x = 20; x < 62; ++x) {
    after.push_back(GetPixel(dc, x, 12));
  }
  ReleaseDC(Rack.mainWindow, dc);
  EXPECT_EQ(before, after) << "the outline was drawn into the rack's picture";

  // Space on the MIDI panel switch, the second part, takes the panel away.
  for (int i = 0; i < 12 && FocusedPart(Rack.mainWindow) != kMidiPanelSwitch; ++i) {
    PostMessage(Rack.mainWindow, WM_KEYDOWN, VK_TAB, 0);
    Settle();
  }
  ASSERT_EQ(FocusedPart(Rack.mainWindow), unsigned{kMidiPanelSwitch});
  PostMessage(Rack.mainWindow, WM_KEYDOWN, VK_SPACE, 0);
  Settle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 1) << "switched before the key came up";
  PostMessage(Rack.mainWindow, WM_KEYUP, VK_SPACE, 0);
  Settle();
  EXPECT_EQ(Rack.shown[RackPanel::Midi], 0);
  // F12 keeps its meaning with a focus on a key: the accelerator takes it first.
  PostMessage(Rack.mainWindow, WM_KEYDOWN, VK_F12, 0);
  Message m;
  ASSERT_TRUE(PeekMessage(&m, PM_REMOVE));
  EXPECT_EQ(TranslateAccelerator(Rack.mainWindow, LoadAccelerators(kRackAccelerators), &m), 1);
  EXPECT_EQ(FocusedPart(Rack.mainWindow), unsigned{kMidiPanelSwitch});
  PostMessage(Rack.mainWindow, WM_KEYDOWN, VK_ESCAPE, 0);
  Settle();
  EXPECT_EQ(FocusedPart(Rack.mainWindow), 0u);
}

}  // namespace
