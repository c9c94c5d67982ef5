// SPDX-License-Identifier: GPL-3.0-or-later
// The control map against cards made to order: which device is opened, which
// controls land in which slot, and what each read and write transfers.
#include <gtest/gtest.h>

#include <array>

#include "mixer/mixer_device.h"
#include "mixer/mixer_panel.h"
#include "mixer/mixer_state.h"
#include "rack/rack_state.h"
#include "tests/mixer/fake_mixer.h"

namespace {

// Checks how opening a mixer fills the control slots and channel records, and what later volume
// steps, mutes and record-source calls transfer. A test shapes the fake card, calls OpenMixer,
// then compares the global Mixer and Rack with what the card logged. Lines and controls have to be
// changed before OpenMixer, which maps them. The standard card numbers its channel controls 1 to
// 12, volume before mute in channel order, and gives 13 to the multiplexer.
class ControlMapTest : public ::testing::Test {
 protected:
  // Starts with a multiplexer and no mixer list; a test that needs another card builds it again
  // before opening.
  void SetUp() override { card.BuildStandardCard(true, false); }
  // Mixer outlives the test, so an open device must not leak into the next one. The card is still
  // alive here, since members are destroyed after TearDown, and closing a second time does
  // nothing.
  void TearDown() override { CloseMixer(); }

  // Drops the line alone: its controls stay in card.controls with their line identifier, so a
  // lookup by the wrong identifier could still find some.
  void RemoveLine(std::uint32_t componentType) {
    std::erase_if(card.lines, [&](const FakeLine& l) { return l.componentType == componentType; });
  }

  FakeMixer card;
};

TEST_F(ControlMapTest, OpensTheLastOfSeveralDevicesForWindowNotices) {
  card.deviceCount = 3;
  ASSERT_EQ(OpenMixer(), 1);
  // Of the indices 0 to 2 only the last is asked for its identifier.
  EXPECT_EQ(card.idQueries, std::vector<std::uint32_t>{2});
  EXPECT_EQ(card.openedId, 102u);
  // The mask leaves only the callback type, so other open flags do not disturb the comparison.
  EXPECT_EQ(card.openFlags & CALLBACK_TYPEMASK, CALLBACK_WINDOW);
  EXPECT_EQ(Mixer.device.deviceId, 102u);
}

struct OpenFailure {
  const char* name;
  unsigned devices;
  MmResult openResult;
  // Open calls expected: none without a device, one when the driver refuses.
  int opens;
};

class MixerThatCannotOpen : public ControlMapTest, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(MixerThatCannotOpen, ReportsZeroAndHoldsNoHandle) {
  card.deviceCount = GetParam().devices;
  card.openResult = GetParam().openResult;
  EXPECT_EQ(OpenMixer(), 0);
  EXPECT_EQ(card.opens, GetParam().opens);
  EXPECT_EQ(Mixer.device.handle, nullptr);
  // Closing after a failed open must not reach the driver, as there is no handle to give back.
  CloseMixer();
  EXPECT_EQ(card.closes, 0);
  // The panel keeps its start values.
  EXPECT_EQ(Mixer.channels[kWaveChannel].left, 65535u);
  // 4096 is the start value; a card with levels 0 to 65535 would have set 4095, so this also shows
  // that no bounds were read.
  EXPECT_EQ(Mixer.channels[kWaveChannel].stepLeft, 4096u);
}

INSTANTIATE_TEST_SUITE_P(Cases, MixerThatCannotOpen,
                         ::testing::Values(OpenFailure{"no device", 0, MMSYSERR_NOERROR, 0},
                                           OpenFailure{"open refused", 2, MMSYSERR_NOMEM, 1}),
                         [](const auto& info) {
                           // The case names contain spaces, which a test name may not, so the
                           // first letter picks a valid one. A further case needs its own branch
                           // to keep the names unique.
                           return std::string(info.param.name[0] == 'n' ? "NoDevice" : "OpenRefused");
                         });

TEST_F(ControlMapTest, SlotsHoldEachChannelsVolumeAndMuteInChannelOrder) {
  ASSERT_EQ(OpenMixer(), 1);
  // The last channel, the microphone, is the mono one.
  const std::uint32_t expectedChannels[] = {2, 2, 2, 2, 2, 1};
  for (int k = 0; k < kChannelCount; ++k) {
    // Channel k owns slots 2k and 2k + 1, which hold controls 2k + 1 and 2k + 2: for k = 4, slots
    // 8 and 9 with controls 9 and 10.
    const MixerControlSlot& volume = Mixer.device.controlTable[2 * k];
    const MixerControlSlot& mute = Mixer.device.controlTable[2 * k + 1];
    EXPECT_EQ(volume.control.dwControlID, 2u * k + 1) << k;
    EXPECT_EQ(volume.control.dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME) << k;
    EXPECT_EQ(mute.control.dwControlID, 2u * k + 2) << k;
    EXPECT_EQ(volume.channelCount, expectedChannels[k]) << k;
    EXPECT_EQ(mute.channelCount, expectedChannels[k]) << k;
    EXPECT_EQ(Mixer.channels[k].volumeSlot, 2u * k) << k;
    EXPECT_EQ(Mixer.channels[k].muteSlot, 2u * k + 1) << k;
  }
  EXPECT_EQ(Mixer.device.controlTable[kRecordSourceSlot].control.dwControlID, 13u);
  EXPECT_EQ(Mixer.device.controlTable[kRecordSourceSlot].channelCount, 2u);
}

struct RecordListCase {
  const char* name;
  bool mux, mixerList;
  int kind;
  // 0 when no list is found, as the slot then stays empty.
  std::uint32_t slotId;
  std::vector<std::uint32_t> typesAsked;  // after the twelve channel controls
};

class RecordSourceDiscovery : public ControlMapTest, public ::testing::WithParamInterface<RecordListCase> {};

TEST_P(RecordSourceDiscovery, PrefersTheMultiplexer) {
  const RecordListCase& c = GetParam();
  card.BuildStandardCard(c.mux, c.mixerList);
  ASSERT_EQ(OpenMixer(), 1);
  EXPECT_EQ(Rack.RecordSourceKind, c.kind);
  EXPECT_EQ(Mixer.device.controlTable[kRecordSourceSlot].control.dwControlID, c.slotId);
  // Six channels ask for a volume and a mute each, hence 12. The size is asserted first because
  // the iterators below step over those twelve entries.
  ASSERT_EQ(card.controlTypesAsked.size(), 12 + c.typesAsked.size());
  EXPECT_EQ(std::vector<std::uint32_t>(card.controlTypesAsked.begin() + 12, card.controlTypesAsked.end()),
            c.typesAsked);
}

// The mixer list is asked for only after the multiplexer was not found, so a card with both sees a
// single question.
INSTANTIATE_TEST_SUITE_P(
    Cases, RecordSourceDiscovery,
    ::testing::Values(RecordListCase{"Both", true, true, kRecordSourceMux, 13, {MIXERCONTROL_CONTROLTYPE_MUX}},
                      RecordListCase{"MuxOnly", true, false, kRecordSourceMux, 13, {MIXERCONTROL_CONTROLTYPE_MUX}},
                      RecordListCase{"MixerListOnly",
                                     false,
                                     true,
                                     kRecordSourceList,
                                     14,
                                     {MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLTYPE_MIXER}},
                      RecordListCase{"Neither",
                                     false,
                                     false,
                                     kNoRecordSources,
                                     0,
                                     {MIXERCONTROL_CONTROLTYPE_MUX, MIXERCONTROL_CONTROLTYPE_MIXER}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ControlMapTest, ChannelRecordsTakeTheCardsBoundsLevelsAndMutes) {
  // Controls 5 and 6 are the wave volume and mute, 8 is the CD mute and 9 the line volume.
  card.Control(5)->minimum = 0;
  card.Control(5)->maximum = 65535;
  card.SetValues(5, {1000, 2000});
  card.SetValues(6, {1, 1});
  card.SetValues(8, {5, 5});  // a switch that reads anything but 1 is not muted
  card.Control(9)->minimum = 1000;
  card.Control(9)->maximum = 2600;
  card.SetValues(9, {1500, 2600});
  ASSERT_EQ(OpenMixer(), 1);

  const MixerChannel& wave = Mixer.channels[kWaveChannel];
  EXPECT_EQ(wave.channelCount, 2u);
  EXPECT_EQ(wave.left, 1000u);
  EXPECT_EQ(wave.right, 2000u);
  EXPECT_EQ(wave.maxLeft, 65535u);
  EXPECT_EQ(wave.maxRight, 65535u);
  // A step is a sixteenth of the range, rounded down: 65535 / 16 gives 4095, and the line's 1600 /
  // 16 below gives 100.
  EXPECT_EQ(wave.stepLeft, 4095u);
  EXPECT_EQ(wave.stepRight, 4095u);
  EXPECT_EQ(wave.muted, 1u);
  EXPECT_EQ(Mixer.channels[kCdChannel].muted, 0u);

  const MixerChannel& line = Mixer.channels[kLineChannel];
  EXPECT_EQ(line.minLeft, 1000u);
  EXPECT_EQ(line.minRight, 1000u);
  EXPECT_EQ(line.maxLeft, 2600u);
  EXPECT_EQ(line.stepLeft, 100u);
  EXPECT_EQ(line.left, 1500u);
  EXPECT_EQ(line.right, 2600u);
}

TEST_F(ControlMapTest, MonoLineTransfersOneValue) {
  card.SetValues(11, {20000});
  ASSERT_EQ(OpenMixer(), 1);
  const MixerChannel& mic = Mixer.channels[kMicChannel];
  EXPECT_EQ(mic.channelCount, 1u);
  EXPECT_EQ(mic.left, 20000u);
  EXPECT_EQ(mic.right, 65535u) << "the right level of a mono line is not read";
  // Without this flag the loop would pass even if the microphone's volume were never read.
  bool readMic = false;
  for (const FakeTransfer& t : card.transfers) {
    if (t.controlId == 11) {
      readMic = true;
      EXPECT_EQ(t.channels, 1u);
      EXPECT_EQ(t.values.size(), 1u);
    }
  }
  EXPECT_TRUE(readMic);

  StepChannelVolume(kMicChannel, StepDirection::Up);
  const std::vector<FakeTransfer> writes = card.Writes(11);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].channels, 1u);
  // 20000 plus one step of 4095.
  EXPECT_EQ(writes[0].values, std::vector<std::uint32_t>{24095});
  EXPECT_EQ(mic.right, 4096u);
}

TEST_F(ControlMapTest, StereoLineTransfersLeftThenRight) {
  card.SetValues(5, {30000, 40000});
  ASSERT_EQ(OpenMixer(), 1);
  StepChannelVolume(kWaveChannel, StepDirection::Down);
  const std::vector<FakeTransfer> writes = card.Writes(5);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].channels, 2u);
  // Both sides fall by 4095 in a single transfer: 30000 to 25905 and 40000 to 35905.
  EXPECT_EQ(writes[0].values, (std::vector<std::uint32_t>{25905, 35905}));
  EXPECT_EQ(card.Control(5)->values, (std::vector<std::uint32_t>{25905, 35905}));
}

TEST_F(ControlMapTest, StepThatMovesNothingWritesNothing) {
  // The left side is already at the top while the right has room to rise; still, no write may go
  // out, not even for the right side alone.
  card.SetValues(3, {65535, 30000});
  ASSERT_EQ(OpenMixer(), 1);
  StepChannelVolume(kMidiChannel, StepDirection::Up);
  EXPECT_TRUE(card.Writes(3).empty());
}

TEST_F(ControlMapTest, LineOfMoreThanTwoChannelsShowsAsStereo) {
  // The first line is the speakers, whose volume is control 1.
  card.lines[0].channels = 6;
  card.SetValues(1, {100, 200, 300, 400, 500, 600});
  ASSERT_EQ(OpenMixer(), 1);
  const MixerChannel& master = Mixer.channels[kMaster];
  EXPECT_EQ(master.channelCount, 2u);
  EXPECT_EQ(master.left, 100u);
  EXPECT_EQ(master.right, 200u);
  StepChannelVolume(kMaster, StepDirection::Up);
  const std::vector<FakeTransfer> writes = card.Writes(1);
  ASSERT_EQ(writes.size(), 1u);
  EXPECT_EQ(writes[0].channels, 6u);
  // Left rises from 100 to 4195 and right from 200 to 4295. The transfer must fill all six
  // channels, and those after the second take the right level, replacing their own 300 to 600.
  EXPECT_EQ(writes[0].values, (std::vector<std::uint32_t>{4195, 4295, 4295, 4295, 4295, 4295}));
}

TEST_F(ControlMapTest, MuteTransfersOneSwitchValue) {
  ASSERT_EQ(OpenMixer(), 1);
  // WriteChannelMute sends what the record holds, so the record is set first.
  Mixer.channels[kCdChannel].muted = 1;
  WriteChannelMute(kCdChannel);
  const std::vector<FakeTransfer> writes = card.Writes(8);
  ASSERT_EQ(writes.size(), 1u);
  // The CD line is stereo, but its switch goes out as one value for the whole line.
  EXPECT_EQ(writes[0].channels, 1u);
  EXPECT_EQ(writes[0].values, std::vector<std::uint32_t>{1});
  // Changes the switch on the card's side, so the record can only become 0 by being read again.
  card.SetValues(8, {0, 0});
  ReadChannelMute(kCdChannel);
  EXPECT_EQ(Mixer.channels[kCdChannel].muted, 0u);
}

struct LookupCase {
  std::uint32_t controlId;
  int channel;
  ControlMatch match;
};

class ControlLookup : public ControlMapTest, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ControlLookup, FindsTheChannelOfANotice) {
  ASSERT_EQ(OpenMixer(), 1);
  // The result names both the channel and which of its two controls matched; an unknown control
  // gives channel -1 with None.
  const ChannelControl found = FindChannelByControl(GetParam().controlId);
  EXPECT_EQ(found.channel, GetParam().channel);
  EXPECT_EQ(found.match, GetParam().match);
}

// Odd identifiers are volumes and even ones mutes, so 10 is the mute of channel 4. Control 13
// exists but belongs to the record sources, not to a channel; 0 and 999 are on no line.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControlLookup,
    ::testing::Values(LookupCase{1, kMaster, ControlMatch::Volume}, LookupCase{2, kMaster, ControlMatch::Mute},
                      LookupCase{5, kWaveChannel, ControlMatch::Volume},
                      LookupCase{10, kLineChannel, ControlMatch::Mute}, LookupCase{12, kMicChannel, ControlMatch::Mute},
                      LookupCase{13, -1, ControlMatch::None}, LookupCase{0, -1, ControlMatch::None},
                      LookupCase{999, -1, ControlMatch::None}));

TEST_F(ControlMapTest, MissingLineBorrowsNoOtherLinesControls) {
  // Line identifier 0 is the speakers here: a lookup that went on with an
  // unfilled line record would tie the LINE channel to the master controls.
  card.lines[0].lineId = 0;
  // The speakers' controls move to identifier 0 with their line, so the master channel must still
  // find them, as the check of slot 0 below confirms.
  for (FakeControl& c : card.controls) {
    if (c.lineId == 100) {
      c.lineId = 0;
    }
  }
  RemoveLine(MIXERLINE_COMPONENTTYPE_SRC_AUXILIARY);
  ASSERT_EQ(OpenMixer(), 1);
  EXPECT_EQ(Mixer.device.controlTable[2 * kLineChannel].control.dwControlID, 0u);
  EXPECT_EQ(Mixer.device.controlTable[2 * kLineChannel + 1].control.dwControlID, 0u);
  EXPECT_EQ(Mixer.device.controlTable[0].control.dwControlID, 1u);

  const MixerChannel& line = Mixer.channels[kLineChannel];
  EXPECT_EQ(line.left, 0u);
  EXPECT_EQ(line.maxLeft, 0u);
  EXPECT_EQ(line.muted, 0u);
  // Opening has already made transfers, so only the growth from here on counts.
  const std::size_t before = card.transfers.size();
  StepChannelVolume(kLineChannel, StepDirection::Up);
  StepChannelVolume(kLineChannel, StepDirection::Down);
  // StepBalanceLeft takes no channel and works on the selected one.
  Mixer.selectedChannel = kLineChannel;
  StepBalanceLeft();
  // A changed mute gives the write something to send if the missing slot were not respected.
  Mixer.channels[kLineChannel].muted = 1;
  WriteChannelMute(kLineChannel);
  EXPECT_EQ(card.transfers.size(), before) << "a control the card lacks takes no transfers";
}

TEST_F(ControlMapTest, RecordSourcesPassThroughABufferForEveryEntry) {
  ASSERT_EQ(OpenMixer(), 1);
  // Four sources on each of two channels make eight entries.
  ASSERT_EQ(RecordSourceEntryCount(), 8u);
  // Four entries with guards on both sides: the list's line is stereo, so
  // the mixer transfers eight.
  struct {
    std::int32_t before = 0x5A5A5A5A;
    std::array<std::int32_t, 4> values = {7, 7, 7, 7};
    std::int32_t after = 0x5A5A5A5A;
  } guarded;
  // The caller's room is four while the card delivers eight, so a read straight into this array
  // would overwrite the guard after it.
  ReadRecordSources(guarded.values.data(), 4);
  EXPECT_EQ(guarded.values, (std::array<std::int32_t, 4>{0, 1, 0, 0}));
  EXPECT_EQ(guarded.before, 0x5A5A5A5A);
  EXPECT_EQ(guarded.after, 0x5A5A5A5A);
  ASSERT_FALSE(card.transfers.empty());
  EXPECT_EQ(card.transfers.back().controlId, 13u);
  EXPECT_EQ(card.transfers.back().channels, 2u);
  EXPECT_EQ(card.transfers.back().items, 4u);

  const std::int32_t chosen[] = {0, 0, 1, 0};
  WriteRecordSources(chosen, 4);
  const std::vector<FakeTransfer> writes = card.Writes(13);
  ASSERT_EQ(writes.size(), 1u);
  // The four choices are repeated for the second channel, so both sides select the third source.
  EXPECT_EQ(writes[0].values, (std::vector<std::uint32_t>{0, 0, 1, 0, 0, 0, 1, 0}));

  std::int32_t more[10];
  // Room for ten where the card has eight: the two entries left over must be set to 0.
  ReadRecordSources(more, 10);
  EXPECT_EQ(std::vector<std::int32_t>(more, more + 10), (std::vector<std::int32_t>{0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));
}

TEST_F(ControlMapTest, CardWithoutARecordSourceListReadsNoSources) {
  card.BuildStandardCard(false, false);
  ASSERT_EQ(OpenMixer(), 1);
  EXPECT_EQ(RecordSourceEntryCount(), 0u);
  // Filled with ones, so the zeros expected below must come from the read clearing them.
  std::int32_t values[4] = {1, 1, 1, 1};
  const std::size_t before = card.transfers.size();
  ReadRecordSources(values, 4);
  WriteRecordSources(values, 4);
  EXPECT_EQ(std::vector<std::int32_t>(values, values + 4), (std::vector<std::int32_t>{0, 0, 0, 0}));
  EXPECT_EQ(card.transfers.size(), before);
}

TEST_F(ControlMapTest, CloseMixerClosesOnceAndFreesTheTable) {
  ASSERT_EQ(OpenMixer(), 1);
  ASSERT_NE(Mixer.device.controlTable, nullptr);
  CloseMixer();
  EXPECT_EQ(card.closes, 1);
  EXPECT_EQ(Mixer.device.handle, nullptr);
  EXPECT_EQ(Mixer.device.controlTable, nullptr);
  // The handle is already null, so the second call must not reach the driver and the count stays
  // at 1.
  CloseMixer();
  EXPECT_EQ(card.closes, 1);
  // With the table freed, a late notice for a control that existed must find nothing instead of
  // reading through the null table.
  EXPECT_EQ(FindChannelByControl(1).match, ControlMatch::None);
}

}  // namespace
