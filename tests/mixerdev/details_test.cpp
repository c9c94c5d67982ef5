// SPDX-License-Identifier: GPL-3.0-or-later
// Reading and writing control values the way the program's mixer operations
// do: both sides of a stereo fader, one value of a mono one, a mute, and the
// recording sources as a multiplexer and as a mixer-type list.
#include <cstring>
#include <string>

#include "tests/mixerdev/mixer_fixture.h"

namespace {

using MixerDetailsTest = MixerTest;

// Writes control values through an open mixer handle and reads them back, so each test checks what
// the mixer stored and not just the result code. Faders and mutes are taken from the WAVE and MIC
// rows of the channel table, the source list from the recording control. Refused writes are
// followed by a second read, which must still show the earlier values. Where the kind of source
// list matters, it is chosen before the mixer is opened.
constexpr std::size_t kWave = 2;
constexpr std::size_t kMic = 5;

TEST_F(MixerDetailsTest, AStereoFaderKeepsEachSide) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  for (auto sides : {std::vector<std::uint32_t>{0, 65535}, {4095, 61440}, {65535, 0}, {12345, 12345}}) {
    ASSERT_EQ(Set(h, volume, 2, sides), MMSYSERR_NOERROR);
    EXPECT_EQ(Get(h, volume, 2), sides);
  }
}

// With a channel count of 1 the single value goes to both sides on a write, while a read returns
// the left side alone: 100 out of 100 and 200.
TEST_F(MixerDetailsTest, OneValueForAStereoFaderSetsBothSidesAndReadsTheLeft) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 1, {20000}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{20000, 20000}));
  ASSERT_EQ(Set(h, volume, 2, {100, 200}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, volume, 1), (std::vector<std::uint32_t>{100}));
}

TEST_F(MixerDetailsTest, AMonoFaderTransfersOneValueAndRefusesTwo) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kMic, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 1, {30000}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, volume, 1), (std::vector<std::uint32_t>{30000}));
  std::uint32_t two[2] = {1, 2};
  // Two channels, no multiple items and four bytes per value: well formed for a stereo fader, so
  // the channel count is what gets it refused on this mono one.
  MixerControlDetails details{sizeof details, volume.dwControlID, 2, 0, 4, two};
  EXPECT_EQ(mixerSetControlDetails(h, &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE),
            MMSYSERR_INVALPARAM);
  EXPECT_EQ(Get(h, volume, 1), (std::vector<std::uint32_t>{30000}));
}

TEST_F(MixerDetailsTest, AFaderValueAboveItsMaximumChangesNothing) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, volume, 2, {1000, 2000}), MMSYSERR_NOERROR);
  // The left value, 3000, is in range and only the right one is a step above 65535. The whole call
  // must fail, leaving the left side at 1000 and not half changed.
  EXPECT_EQ(Set(h, volume, 2, {3000, 65536}), MIXERR_INVALVALUE);
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{1000, 2000}));
}

TEST_F(MixerDetailsTest, AMuteReadsExactlyZeroOrOne) {
  MixerHandle h = Open();
  const MixerControl mute = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_MUTE);
  EXPECT_EQ(Get(h, mute, 1), (std::vector<std::uint32_t>{0}));
  ASSERT_EQ(Set(h, mute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, mute, 1), (std::vector<std::uint32_t>{1}));
  // Any other true value is stored as 1: the program tests for exactly 1.
  ASSERT_EQ(Set(h, mute, 1, {0}), MMSYSERR_NOERROR);
  // The write of 0 just before makes sure that the 1 read next comes from this value and not from
  // the earlier mute.
  ASSERT_EQ(Set(h, mute, 1, {0xFFFFFFFFu}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, mute, 1), (std::vector<std::uint32_t>{1}));
  // A mute leaves the level as it was.
  const MixerControl volume = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_VOLUME);
  // This test never sets the level, so full scale on both sides is also what the fader starts
  // with.
  EXPECT_EQ(Get(h, volume, 2), (std::vector<std::uint32_t>{65535, 65535}));
}

TEST_F(MixerDetailsTest, AUniformControlShowsItsValueOnEveryChannelAsked) {
  MixerHandle h = Open();
  const MixerControl mute = ChannelControl(h, kWave, MIXERCONTROL_CONTROLTYPE_MUTE);
  // The two channels disagree on purpose: the first value decides, and the read repeats it for
  // both.
  ASSERT_EQ(Set(h, mute, 2, {1, 0}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, mute, 2), (std::vector<std::uint32_t>{1, 1}));
}

// Reads the display names of a list control, one per item, in item order. The call is checked with
// EXPECT because ASSERT needs a function returning void; after a failure the names are still built
// and the caller's comparison runs.
std::vector<std::string> ItemNames(MixerHandle h, const MixerControl& list) {
  std::vector<MixerControlDetailsListText> texts(list.cMultipleItems);
  MixerControlDetails details{
      sizeof details, list.dwControlID, 1, list.cMultipleItems, sizeof(MixerControlDetailsListText), texts.data()};
  EXPECT_EQ(mixerGetControlDetails(h, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT),
            MMSYSERR_NOERROR);
  std::vector<std::string> names;
  for (const auto& t : texts) names.emplace_back(t.szName);
  return names;
}

TEST_F(MixerDetailsTest, TheMultiplexerSelectsExactlyOneSource) {
  SetRecordSelect("MUX");
  MixerHandle h = Open();
  const MixerControl mux = RecordControl(h);
  ASSERT_EQ(mux.dwControlType, MIXERCONTROL_CONTROLTYPE_MUX);
  EXPECT_EQ(ItemNames(h, mux), (std::vector<std::string>{"Line-In", "Mixer Out", "Audio CD", "MIC"}));
  // Line-In is selected before anything has been written.
  EXPECT_EQ(Get(h, mux, 1), (std::vector<std::uint32_t>{1, 0, 0, 0}));
  ASSERT_EQ(Set(h, mux, 1, {0, 1, 0, 0}), MMSYSERR_NOERROR);
  EXPECT_EQ(Get(h, mux, 1), (std::vector<std::uint32_t>{0, 1, 0, 0}));
  // No source and two sources are both refused, and the selection made above must survive both
  // attempts.
  for (auto wrong : {std::vector<std::uint32_t>{0, 0, 0, 0}, {1, 0, 1, 0}}) {
    EXPECT_EQ(Set(h, mux, 1, wrong), MIXERR_INVALVALUE);
  }
  EXPECT_EQ(Get(h, mux, 1), (std::vector<std::uint32_t>{0, 1, 0, 0}));
}

TEST_F(MixerDetailsTest, TheRecordingSourcesTransferPerChannelOfTheWaveInput) {
  SetRecordSelect("MUX");
  MixerHandle h = Open();
  const MixerControl mux = RecordControl(h);
  const std::uint32_t channels = LineOfType(h, MIXERLINE_COMPONENTTYPE_DST_WAVEIN).cChannels;
  // Two channels of four items make the eight values below, laid out channel by channel.
  ASSERT_EQ(channels, 2u);
  // The program reads with the line's channel count and looks at the first four.
  ASSERT_EQ(Set(h, mux, 2, {0, 0, 1, 0, 0, 0, 0, 0}), MMSYSERR_NOERROR);
  // Only the first four values written select a source, item 2; the second channel's zeros are not
  // taken as an empty selection. The read then shows item 2 for both channels.
  EXPECT_EQ(Get(h, mux, 2), (std::vector<std::uint32_t>{0, 0, 1, 0, 0, 0, 1, 0}));
}

TEST_F(MixerDetailsTest, TheMixerTypeListSelectsAnySources) {
  SetRecordSelect("MIXER");
  MixerHandle h = Open();
  const MixerControl list = RecordControl(h);
  ASSERT_EQ(list.dwControlType, MIXERCONTROL_CONTROLTYPE_MIXER);
  EXPECT_EQ(ItemNames(h, list), (std::vector<std::string>{"Line-In", "MIDI", "Audio CD", "MIC"}));
  // None and all four are valid here, unlike with the multiplexer.
  for (auto sources : {std::vector<std::uint32_t>{0, 1, 1, 0}, {0, 0, 0, 0}, {1, 1, 1, 1}}) {
    ASSERT_EQ(Set(h, list, 1, sources), MMSYSERR_NOERROR);
    EXPECT_EQ(Get(h, list, 1), sources);
  }
}

TEST_F(MixerDetailsTest, ListTextsNameTheSourceLineOfEachItem) {
  MixerHandle h = Open();
  const MixerControl mux = RecordControl(h);
  MixerControlDetailsListText texts[4]{};
  // One channel of four items, so the array needs exactly four records, each of the size given.
  MixerControlDetails details{sizeof details, mux.dwControlID, 1, 4, sizeof texts[0], texts};
  ASSERT_EQ(mixerGetControlDetails(h, &details, MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_LISTTEXT),
            MMSYSERR_NOERROR);
  // Expected component types in item order: the second item is the synthesizer line.
  const std::uint32_t types[4] = {MIXERLINE_COMPONENTTYPE_SRC_LINE, MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER,
                                  MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE};
  for (std::uint32_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].dwParam2, types[i]);
    MixerLine line{};
    line.cbStruct = sizeof line;
    // dwParam1 is the id of the item's source line; looking that line up must give the same type
    // that dwParam2 reported.
    line.dwLineID = texts[i].dwParam1;
    ASSERT_EQ(mixerGetLineInfo(h, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_LINEID), MMSYSERR_NOERROR);
    EXPECT_EQ(line.dwComponentType, types[i]);
    EXPECT_EQ(line.dwDestination, 1u) << "a source of the wave input";
  }
}

}  // namespace
