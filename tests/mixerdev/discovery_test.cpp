// SPDX-License-Identifier: GPL-3.0-or-later
// The discovery the program makes at start-up: the last device, each channel's
// line by component type, its volume and mute by control type, the wave
// input's recording-source control; and the other ways to walk the lines.
#include <cstring>
#include <set>

#include "tests/mixerdev/mixer_fixture.h"

namespace {

using MixerDiscoveryTest = MixerTest;

// Checks that an index and the identifier it yields agree: the last index is turned into an id,
// the id opens a handle, and the handle is asked for its id again. With three devices, index 2 has
// to give id 2 both times.
TEST_F(MixerDiscoveryTest, TheLastDeviceIsFoundByIndexAndOpensWithItsIdentifier) {
  const unsigned count = mixerGetNumDevs();
  ASSERT_GE(count, 1u);
  EXPECT_EQ(MixerBackendError(), "");
  // No index below the count can equal this start value, so a call that reports success without
  // writing the id still fails the comparison.
  std::uint32_t id = 0xFFFFFFFFu;
  ASSERT_EQ(mixerGetID(count - 1, &id, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
  EXPECT_EQ(id, count - 1);
  MixerHandle h = nullptr;
  ASSERT_EQ(mixerOpen(&h, id, FakeWindow(1), 0, CALLBACK_WINDOW), MMSYSERR_NOERROR);
  // This handle was opened directly, not through Open(), so it must be put on the list that
  // TearDown closes.
  open_.push_back(h);
  std::uint32_t fromHandle = 0xFFFFFFFFu;
  ASSERT_EQ(mixerGetID(h, &fromHandle, MIXER_OBJECTF_HMIXER), MMSYSERR_NOERROR);
  EXPECT_EQ(fromHandle, id);
}

// Looks up the six entries of kChannelLookups by component type, then the volume and mute of each
// line by control type. The channel count comes from the same table: 1 for the microphone, 2 for
// the others.
TEST_F(MixerDiscoveryTest, EachChannelHasItsLineWithAVolumeAndAMute) {
  MixerHandle h = Open();
  std::set<std::uint32_t> ids;
  for (const ChannelLookup& channel : kChannelLookups) {
    SCOPED_TRACE(channel.label);
    const MixerLine line = LineOfType(h, channel.componentType);
    EXPECT_EQ(line.dwComponentType, channel.componentType);
    EXPECT_EQ(line.cChannels, channel.channels);
    EXPECT_EQ(line.cControls, 2u);
    // Lookups by type find the speakers' sources, not the wave input's.
    EXPECT_EQ(line.dwDestination, 0u);

    const MixerControl volume = ControlOfType(h, line.dwLineID, MIXERCONTROL_CONTROLTYPE_VOLUME);
    // ControlOfType passes in a zeroed record, so a correct size here shows that the call itself
    // filled the field.
    EXPECT_EQ(volume.cbStruct, sizeof(MixerControl));
    EXPECT_EQ(volume.dwControlType, MIXERCONTROL_CONTROLTYPE_VOLUME);
    EXPECT_EQ(volume.Bounds.dwMinimum, 0u);
    EXPECT_EQ(volume.Bounds.dwMaximum, 65535u);
    EXPECT_EQ(volume.cMultipleItems, 0u);

    const MixerControl mute = ControlOfType(h, line.dwLineID, MIXERCONTROL_CONTROLTYPE_MUTE);
    EXPECT_EQ(mute.dwControlType, MIXERCONTROL_CONTROLTYPE_MUTE);
    EXPECT_EQ(mute.cMultipleItems, 0u);
    EXPECT_NE(mute.fdwControl & MIXERCONTROL_CONTROLF_UNIFORM, 0u);

    // Identifier 0 is refused as an unknown control elsewhere in these tests, so no real control
    // may carry it.
    EXPECT_NE(volume.dwControlID, 0u);
    EXPECT_NE(mute.dwControlID, 0u);
    // Six channels with two controls each give 12 entries. The set drops duplicates, so two
    // controls that shared an identifier would leave fewer.
    ids.insert(volume.dwControlID);
    ids.insert(mute.dwControlID);
  }
  // The program tells the channels apart by control identifier alone.
  EXPECT_EQ(ids.size(), 12u);
}

// SetUp gives the test an empty configuration directory and nothing is stored in it, so this is
// the behaviour without a setting. RecordControl asks for a multiplexer first, so getting a
// mixer-type list also shows that no multiplexer was offered.
TEST_F(MixerDiscoveryTest, TheWaveInputOffersAMixerTypeListOfFourSourcesByDefault) {
  MixerHandle h = Open();
  const MixerLine waveIn = LineOfType(h, MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
  EXPECT_EQ(waveIn.cConnections, 4u);
  EXPECT_EQ(waveIn.cControls, 1u);
  const MixerControl list = RecordControl(h);
  EXPECT_EQ(list.dwControlType, MIXERCONTROL_CONTROLTYPE_MIXER);
  EXPECT_EQ(list.cMultipleItems, 4u);
}

TEST_F(MixerDiscoveryTest, TheSettingsFileCanAskForAMultiplexerInstead) {
  // The setting has to be stored before the first open, because later changes are not seen while a
  // mixer is open.
  SetRecordSelect("mux");
  MixerHandle h = Open();
  const MixerLine waveIn = LineOfType(h, MIXERLINE_COMPONENTTYPE_DST_WAVEIN);
  EXPECT_EQ(waveIn.fdwLine & MIXERLINE_LINEF_SOURCE, 0u);
  const MixerControl mux = ControlOfType(h, waveIn.dwLineID, MIXERCONTROL_CONTROLTYPE_MUX);
  EXPECT_EQ(mux.dwControlType, MIXERCONTROL_CONTROLTYPE_MUX);
  EXPECT_EQ(mux.cMultipleItems, 4u);
  EXPECT_NE(mux.fdwControl & MIXERCONTROL_CONTROLF_MULTIPLE, 0u);

  // The line carries one kind of recording control or the other, not both: with the multiplexer
  // chosen, asking for the mixer type must fail.
  MixerControl other{};
  MixerLineControls request{sizeof request, waveIn.dwLineID, 0, MIXERCONTROL_CONTROLTYPE_MIXER, 1,
                            sizeof other,   &other};
  EXPECT_EQ(mixerGetLineControls(h, &request, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MIXERR_INVALCONTROL);
}

// The stored setting takes effect when a mixer is opened while no other is open. The second handle
// is opened after the change but beside the first one, so it still sees the default list.
TEST_F(MixerDiscoveryTest, TheSettingIsReadAtTheFirstOpenOnly) {
  MixerHandle first = Open();
  SetRecordSelect("MUX");
  MixerHandle second = Open(FakeWindow(2));
  EXPECT_EQ(RecordControl(second).dwControlType, MIXERCONTROL_CONTROLTYPE_MIXER);
  // Both handles must go before the next open counts as a first one again and picks up the
  // multiplexer.
  Close(first);
  Close(second);
  EXPECT_EQ(RecordControl(Open()).dwControlType, MIXERCONTROL_CONTROLTYPE_MUX);
}

TEST_F(MixerDiscoveryTest, DestinationsAndSourcesCanBeWalkedByIndexAndFoundAgainById) {
  MixerHandle h = Open();
  std::set<std::uint32_t> lineIds;
  // The loop has no upper bound of its own: it ends at the first index refused as an invalid line,
  // which must be 2. Any other error stops the test at the assertion below.
  for (std::uint32_t d = 0;; ++d) {
    MixerLine destination{};
    destination.cbStruct = sizeof destination;
    destination.dwDestination = d;
    MmResult r = mixerGetLineInfo(h, &destination, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION);
    if (r == MIXERR_INVALLINE) {
      EXPECT_EQ(d, 2u) << "speakers and wave input";
      break;
    }
    ASSERT_EQ(r, MMSYSERR_NOERROR);
    lineIds.insert(destination.dwLineID);
    for (std::uint32_t s = 0; s < destination.cConnections; ++s) {
      MixerLine source{};
      source.cbStruct = sizeof source;
      source.dwDestination = d;
      source.dwSource = s;
      ASSERT_EQ(mixerGetLineInfo(h, &source, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE), MMSYSERR_NOERROR);
      EXPECT_EQ(source.dwDestination, d);
      EXPECT_NE(source.fdwLine & MIXERLINE_LINEF_SOURCE, 0u);
      // The length has to stay below the array size so that the terminating zero fits as well.
      EXPECT_LT(std::strlen(source.szShortName), MIXER_SHORT_NAME_CHARS);
      lineIds.insert(source.dwLineID);

      // Only the identifier is given here, and the answer must match the record found by index
      // byte for byte. Both records start zeroed, so bytes the call leaves alone compare equal.
      MixerLine again{};
      again.cbStruct = sizeof again;
      again.dwLineID = source.dwLineID;
      ASSERT_EQ(mixerGetLineInfo(h, &again, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_LINEID), MMSYSERR_NOERROR);
      EXPECT_EQ(std::memcmp(&again, &source, sizeof source), 0);
    }
    // Sources are numbered from 0, so the connection count itself is the first index past the end.
    MixerLine past{};
    past.cbStruct = sizeof past;
    past.dwDestination = d;
    past.dwSource = destination.cConnections;
    EXPECT_EQ(mixerGetLineInfo(h, &past, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE), MIXERR_INVALLINE);
  }
  // Two destinations, five sources of the speakers and four of the wave input make 11. A source
  // reachable from both destinations therefore has a separate line identifier under each.
  EXPECT_EQ(lineIds.size(), 11u);
}

TEST_F(MixerDiscoveryTest, AllControlsOfALineComeInOneCallAndEachIsFoundAgainById) {
  MixerHandle h = Open();
  const MixerLine speakers = LineOfType(h, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
  // The array holds exactly the two controls of the speakers' line. The count in an all-controls
  // request must equal the line's own count, so it is taken from the line record.
  MixerControl controls[2]{};
  MixerLineControls all{sizeof all, speakers.dwLineID, 0, 0, speakers.cControls, sizeof(MixerControl), controls};
  ASSERT_EQ(mixerGetLineControls(h, &all, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ALL), MMSYSERR_NOERROR);
  std::set<std::uint32_t> types;
  for (const MixerControl& c : controls) {
    types.insert(c.dwControlType);
    MixerControl byId{};
    // The line identifier is left at 0, since the control identifier alone selects the control.
    // The call fills in the owning line, which is checked below.
    MixerLineControls one{sizeof one, 0, c.dwControlID, 0, 1, sizeof byId, &byId};
    ASSERT_EQ(mixerGetLineControls(h, &one, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYID), MMSYSERR_NOERROR);
    EXPECT_EQ(one.dwLineID, speakers.dwLineID);
    EXPECT_EQ(std::memcmp(&byId, &c, sizeof c), 0);
  }
  // Comparing sets leaves the order of the two controls open but requires both types to be
  // present.
  EXPECT_EQ(types, (std::set<std::uint32_t>{MIXERCONTROL_CONTROLTYPE_VOLUME, MIXERCONTROL_CONTROLTYPE_MUTE}));
}

// Passes device index 0 in place of a handle, with the object flag saying so. No mixer is opened
// in this test, so the answer cannot depend on an open handle.
TEST_F(MixerDiscoveryTest, ADeviceIndexAnswersLikeAHandleWithoutAnOpen) {
  MixerLine line{};
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
  ASSERT_EQ(mixerGetLineInfo(0, &line, MIXER_OBJECTF_MIXER | MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
  EXPECT_EQ(line.cChannels, 2u);
}

}  // namespace
