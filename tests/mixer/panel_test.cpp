// SPDX-License-Identifier: GPL-3.0-or-later
// The mixer panel in the running rack, on a card made to order: what it
// paints, and how its buttons, the deck buttons and the mixer's notices
// change the levels, the mixer and the pixels.
#include <gtest/gtest.h>

#include "mixer/mixer_state.h"
#include "shell/skin_buttons.h"
#include "tests/mixer/mixer_rack_fixture.h"

namespace {

// Bitmap numbers for the panel's lamps. The row of a lamp tells which one it is: commands 5000,
// 5001 and 5002 switch those at y 24, 44 and 64, and the lamp at y 84 shows the mute of the
// selected channel.
constexpr unsigned kLampOn = 212;
constexpr unsigned kLampOff = 210;

::testing::AssertionResult LampShows(int y, bool on) { return WindowShows(on ? kLampOn : kLampOff, 339, y, 3, 3); }

// One channel's name on the panel: the bitmap for each state, and where it is painted. The row
// (89) and the height (7) are the same for all of them, so LabelShows holds those.
struct Label {
  unsigned selected, plain;
  int x, width;
};
// Indexed by channel number, so the entries must stay in the order of the channel constants.
const Label kLabels[] = {{190, 189, 87, 35},  {192, 191, 135, 22}, {194, 193, 171, 23},
                         {196, 195, 213, 11}, {198, 197, 243, 23}, {200, 199, 281, 17}};

::testing::AssertionResult LabelShows(int channel, bool selected) {
  const Label& l = kLabels[channel];
  return WindowShows(selected ? l.selected : l.plain, l.x, 89, l.width, 7);
}

// Runs one repeat of a held button directly, so a test needn't wait for a timer. The button is
// released again afterwards, so that a later Settle finds nothing held.
void Repeat(unsigned command) {
  Shell.HeldButton.active = 1;
  Shell.HeldButton.command = command;
  RunHeldRepeat();
  Shell.HeldButton.active = 0;
}

// The levels are put on the card before the rack starts, so the first paint has to come from what
// the mixer read at opening.
TEST_F(MixerRackTest, PaintShowsTheSelectedLabelLampsBarsAndMarker) {
  card.SetValues(1, {65535, 0});
  card.SetValues(3, {1, 8191});
  card.SetValues(7, {0, 65535});
  card.SetValues(9, {61426, 12286});
  card.SetValues(11, {20000});
  StartRackAndSettle();

  struct BarCase {
    int channel, left, right;
  };
  // The expected counts fit (level - 1) / 4095 rounded down, with at least one segment for a level
  // above zero. So 8191 lights 2, 12286 lights 3 and 61426 lights 15, each the lowest level that
  // does so, while 1 still lights 1 and 20000 lights 4.
  const BarCase bars[] = {{kMaster, 16, 0},    {kMidiChannel, 1, 2},  {kWaveChannel, 8, 8},
                          {kCdChannel, 0, 16}, {kLineChannel, 15, 3}, {kMicChannel, 4, -1}};
  for (const BarCase& b : bars) {
    EXPECT_SHOWN(BarShows(b.channel, false, b.left, false));
    // A right count of -1 marks the mono channel, which has no second bar to look at.
    if (b.right >= 0) {
      EXPECT_SHOWN(BarShows(b.channel, true, b.right, false));
    }
  }
  EXPECT_SHOWN(LabelShows(kMaster, true));
  EXPECT_SHOWN(LampShows(24, true));
  EXPECT_SHOWN(LampShows(44, true));
  EXPECT_SHOWN(LampShows(64, true));
  EXPECT_SHOWN(LampShows(84, false));
  // MASTER is fully left (65535 against 0), which puts the marker 22 pixels left of its centre at
  // 455.
  EXPECT_TRUE(MarkerAt(433));
}

TEST_F(MixerRackTest, LampsFollowThePanelSwitches) {
  StartRackAndSettle();
  // One switch is changed alone first, so that a command wired to the wrong lamp would show in the
  // two that must stay lit.
  Command(5001);
  Settle();
  EXPECT_SHOWN(LampShows(24, true));
  EXPECT_SHOWN(LampShows(44, false));
  EXPECT_SHOWN(LampShows(64, true));
  Command(5000);
  Command(5002);
  Settle();
  EXPECT_SHOWN(LampShows(24, false));
  EXPECT_SHOWN(LampShows(64, false));
}

TEST_F(MixerRackTest, VolumeNoticeRedrawsThatChannelsBarsAndTheSelectedMarker) {
  StartRackAndSettle();
  // Blacking out areas beforehand tells a repaint from old pixels: what is redrawn gets its
  // picture back, and what is left alone stays black.
  BlackOut(136, 22, 60, 64);  // the MIDI and WAVE bars
  BlackOut(432, 41, 46, 8);   // the balance scale
  card.SetValues(5, {4000, 60000});
  // Setting a value on the card sends no notice by itself, so the test posts one, with the
  // control's id as the last argument.
  PostMessage(Rack.mainWindow, MM_MIXM_CONTROL_CHANGE, 0, 5);
  Settle();

  EXPECT_EQ(Mixer.channels[kWaveChannel].left, 4000u);
  EXPECT_EQ(Mixer.channels[kWaveChannel].right, 60000u);
  EXPECT_SHOWN(BarShows(kWaveChannel, false, 1, false));
  EXPECT_SHOWN(BarShows(kWaveChannel, true, 14, false));
  EXPECT_EQ(WindowPixel(136, 22), Rgb(0, 0, 0)) << "only the changed channel is redrawn";
  // MASTER stays selected and centred; the WAVE balance (x 473) is not shown.
  EXPECT_TRUE(MarkerAt(455));
}

TEST_F(MixerRackTest, MuteNoticeGreysTheChannelAndTheLampFollowsTheSelection) {
  StartRackAndSettle();
  card.SetValues(6, {1, 1});
  PostMessage(Rack.mainWindow, MM_MIXM_CONTROL_CHANGE, 0, 6);
  Settle();
  EXPECT_EQ(Mixer.channels[kWaveChannel].muted, 1u);
  EXPECT_SHOWN(BarShows(kWaveChannel, false, 8, true));
  EXPECT_SHOWN(LampShows(84, false)) << "MASTER is selected and not muted";
  // Two steps on from MASTER, past MIDI, to reach WAVE.
  Command(5009);
  Command(5009);
  EXPECT_SHOWN(LampShows(84, true));
}

TEST_F(MixerRackTest, NoticeOfAnotherControlChangesNothing) {
  StartRackAndSettle();
  const MixerChannel before = Mixer.channels[kWaveChannel];
  // The level really differs on the card now, so a panel that answered any notice by reading
  // everything again would fail here.
  card.SetValues(5, {1, 1});
  // None of these ids is a channel's volume or mute control; 13 is the id that the
  // recording-source multiplexer has on the standard card.
  for (LParam id : {LParam{13}, LParam{0}, LParam{999}}) {
    PostMessage(Rack.mainWindow, MM_MIXM_CONTROL_CHANGE, 0, id);
  }
  Settle();
  EXPECT_EQ(Mixer.channels[kWaveChannel].left, before.left);
}

TEST_F(MixerRackTest, ChannelButtonsWrapAndMoveTheLabelLampAndMarker) {
  card.SetValues(1, {65535, 0});
  card.SetValues(12, {1});
  StartRackAndSettle();
  struct SelectStep {
    unsigned command;
    int from, to;
    int marker;
    bool muteLamp;
  };
  // The steps form a chain, each starting where the one before ended. They cross the wrap between
  // MASTER and MIC both ways. Only MIC is muted and only MASTER is off centre, so the lamp and the
  // marker must change with the selection.
  const SelectStep steps[] = {
      {5008, kMaster, kMicChannel, 455, true},
      {5009, kMicChannel, kMaster, 433, false},
      {5009, kMaster, kMidiChannel, 455, false},
      {5008, kMidiChannel, kMaster, 433, false},
  };
  for (const SelectStep& s : steps) {
    // Stops at a broken chain, since the later rows would then report misleading failures.
    ASSERT_EQ(Mixer.selectedChannel, s.from);
    Command(s.command);
    EXPECT_EQ(Mixer.selectedChannel, s.to) << s.command;
    EXPECT_SHOWN(LabelShows(s.from, false)) << s.command;
    EXPECT_SHOWN(LabelShows(s.to, true)) << s.command;
    EXPECT_SHOWN(LampShows(84, s.muteLamp)) << s.command;
    EXPECT_TRUE(MarkerAt(s.marker)) << s.command;
  }
}

TEST_F(MixerRackTest, MuteGreysTheLitSegmentsAndLightsTheLampUntilAnotherChannelIsSelected) {
  StartRackAndSettle();
  Command(5003);
  EXPECT_EQ(Mixer.channels[kMaster].muted, 1u);
  // Has to be an ASSERT, because the next line indexes the first write.
  ASSERT_EQ(card.Writes(2).size(), 1u);
  EXPECT_EQ(card.Writes(2)[0].values, std::vector<std::uint32_t>{1});
  EXPECT_SHOWN(BarShows(kMaster, false, 8, true));
  EXPECT_SHOWN(BarShows(kMaster, true, 8, true));
  EXPECT_SHOWN(LampShows(84, true));

  Command(5009);
  EXPECT_SHOWN(LampShows(84, false));
  EXPECT_SHOWN(BarShows(kMaster, false, 8, true)) << "MASTER's segments stay grey";

  // Coming back lights the lamp again, so the mute belongs to the channel and was not dropped by
  // moving away.
  Command(5008);
  EXPECT_SHOWN(LampShows(84, true));
  Command(5003);
  EXPECT_EQ(Mixer.channels[kMaster].muted, 0u);
  EXPECT_EQ(card.Writes(2).back().values, std::vector<std::uint32_t>{0});
  EXPECT_SHOWN(BarShows(kMaster, false, 8, false));
  EXPECT_SHOWN(LampShows(84, false));
}

// Sixteen steps of 4095 make 65520, which is 15 short of the top. The seventeenth is cut off at
// 65535 instead of running past it.
TEST_F(MixerRackTest, VolumeUpFromSilenceReachesTheTopOnTheSeventeenthStep) {
  card.SetValues(5, {0, 0});
  StartRackAndSettle();
  Command(5009);
  Command(5009);
  ASSERT_EQ(Mixer.selectedChannel, kWaveChannel);
  for (int i = 0; i < 16; ++i) {
    Command(5004);
  }
  EXPECT_EQ(Mixer.channels[kWaveChannel].left, 16u * 4095u);
  EXPECT_EQ(card.Control(5)->values, (std::vector<std::uint32_t>{65520, 65520}));
  // 65520 is one below the level that lights the last segment (16 * 4095 + 1 = 65521), hence 15
  // and not 16.
  EXPECT_SHOWN(BarShows(kWaveChannel, false, 15, false));
  EXPECT_SHOWN(BarShows(kWaveChannel, true, 15, false));

  Command(5004);
  EXPECT_EQ(Mixer.channels[kWaveChannel].left, 65535u);
  EXPECT_EQ(card.Control(5)->values, (std::vector<std::uint32_t>{65535, 65535}));
  EXPECT_SHOWN(BarShows(kWaveChannel, false, 16, false));
  EXPECT_TRUE(MarkerAt(455));

  Command(5004);
  EXPECT_EQ(card.Writes(5).size(), 17u) << "at the top nothing more is written";

  // A step down is taken from the clamped level, so it gives 61440 and not the 65520 the way up
  // passed through.
  Command(5005);
  EXPECT_EQ(Mixer.channels[kWaveChannel].left, 65535u - 4095u);
}

TEST_F(MixerRackTest, HeldBalanceButtonsMoveTheMarker) {
  card.SetValues(1, {65535, 65535});
  StartRackAndSettle();
  Repeat(5006);
  EXPECT_EQ(Mixer.channels[kMaster].right, 65535u - 4095u);
  EXPECT_EQ(card.Control(1)->values, (std::vector<std::uint32_t>{65535, 61440}));
  // The marker's offset fits 22 * (left - right) / 65535 with the fraction dropped: a difference
  // of 4095 gives 1.37, so one pixel.
  EXPECT_TRUE(MarkerAt(454));
  EXPECT_SHOWN(BarShows(kMaster, true, 15, false));
  // Sixteen more make seventeen in all: after sixteen the right side still holds 15, and the last
  // step stops at 0.
  for (int i = 1; i < 17; ++i) {
    Repeat(5006);
  }
  EXPECT_EQ(Mixer.channels[kMaster].right, 0u);
  EXPECT_TRUE(MarkerAt(433));
  EXPECT_SHOWN(BarShows(kMaster, true, 0, false));
  const std::size_t writes = card.Writes(1).size();
  Repeat(5006);
  EXPECT_EQ(card.Writes(1).size(), writes);

  // Moving back raises the lowered side first. The difference of 61440 gives an offset of 20.6,
  // cut to 20, so the marker stands at 435.
  Repeat(5007);
  EXPECT_EQ(Mixer.channels[kMaster].right, 4095u);
  EXPECT_TRUE(MarkerAt(435));
}

// One deck button: the channel it steps, that channel's volume control on the card, and the level
// and lit segments expected after one step from the card's starting level.
struct DeckVolumeCase {
  unsigned command;
  int channel;
  std::uint32_t control;
  std::uint32_t level;
  int lit;
};

class DeckVolumeButtons : public MixerRackTest, public ::testing::WithParamInterface<DeckVolumeCase> {};

TEST_P(DeckVolumeButtons, StepTheirOwnChannelWhicheverIsSelected) {
  const DeckVolumeCase& c = GetParam();
  StartRackAndSettle();
  Repeat(c.command);
  // MASTER stays selected although another channel's level moves.
  EXPECT_EQ(Mixer.selectedChannel, kMaster);
  EXPECT_EQ(Mixer.channels[c.channel].left, c.level);
  EXPECT_EQ(card.Control(c.control)->values, (std::vector<std::uint32_t>{c.level, c.level}));
  EXPECT_SHOWN(BarShows(c.channel, false, c.lit, false));
  EXPECT_SHOWN(BarShows(c.channel, true, c.lit, false));
}

// The starting level is 32768, so a step down gives 28673 (7 segments) and a step up 36863 (9).
// The command number goes into the test's name and must therefore be unique in the list.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeckVolumeButtons,
    ::testing::Values(DeckVolumeCase{6007, kMidiChannel, 3, 28673, 7}, DeckVolumeCase{6008, kMidiChannel, 3, 36863, 9},
                      DeckVolumeCase{7006, kWaveChannel, 5, 28673, 7}, DeckVolumeCase{7007, kWaveChannel, 5, 36863, 9},
                      DeckVolumeCase{8009, kCdChannel, 7, 28673, 7}, DeckVolumeCase{8010, kCdChannel, 7, 36863, 9}),
    [](const auto& info) { return "Button" + std::to_string(info.param.command); });

TEST_F(MixerRackTest, MonoChannelHasOneBarAndNoBalance) {
  card.SetValues(11, {32768});
  StartRackAndSettle();
  Command(5008);
  ASSERT_EQ(Mixer.selectedChannel, kMicChannel);
  // Both directions are tried, as neither may write to a channel with a single value.
  Repeat(5006);
  Repeat(5007);
  EXPECT_TRUE(card.Writes(11).empty());
  EXPECT_TRUE(MarkerAt(455));
  Command(5004);
  ASSERT_EQ(card.Writes(11).size(), 1u);
  EXPECT_EQ(card.Writes(11)[0].values, std::vector<std::uint32_t>{36863});
  EXPECT_SHOWN(BarShows(kMicChannel, false, 9, false));
  EXPECT_TRUE(MarkerAt(455));
}

}  // namespace

namespace {

// The pixel checks above can only see a state the skin draws differently.
TEST(MixerSkin, TellsTheStatesApart) {
  // Without the skin's bitmaps there is nothing to compare, so the test is skipped and not failed.
  if (const std::string missing = MissingBitmaps(kPanelBitmaps); !missing.empty()) {
    GTEST_SKIP() << missing;
  }
  // Holds the lamp pair and the six label pairs used above. If two states of a pair looked alike,
  // a check for one would also pass on the other.
  const std::pair<unsigned, unsigned> pairs[] = {
      {201, 202}, {201, 203}, {202, 203}, {204, 205}, {204, 206}, {205, 206}, {210, 212},
      {189, 190}, {191, 192}, {193, 194}, {195, 196}, {197, 198}, {199, 200},
  };
  for (const auto& [a, b] : pairs) {
    EXPECT_TRUE(BitmapsDiffer(a, b));
  }
}

}  // namespace
