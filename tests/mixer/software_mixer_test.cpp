// SPDX-License-Identifier: GPL-3.0-or-later
// The panel on the built-in software mixer: its steps and mutes reach the
// gains the audio engine applies, its levels outlive a restart of the rack,
// and a change made through another mixer handle shows at once.
#include <gtest/gtest.h>

#include "mixer/mixer_device.h"
#include "mixer/mixer_state.h"
#include "platform/media/line_gain.h"
#include "platform/mixerdev/mixer.h"
#include "shell/skin_buttons.h"
#include "tests/mixer/panel_pixels.h"
#include "tests/support/rack_fixture.h"

namespace {

// Runs the rack on the built-in mixer instead of a made card, so the results are read from the
// gains and from the mixer's state.
class SoftwareMixerRack : public RackFixture {
 protected:
  void SetUp() override {
    RackFixture::SetUp();
    // Only remembered, not a reason to skip: without the bitmaps the tests still check levels and
    // gains and leave out just the pixels.
    skin_ = MissingBitmaps(kPanelBitmaps).empty();
    StartRackAndSettle();
  }

  static void Command(unsigned id) { SendMessage(Rack.mainWindow, WM_COMMAND, id, 0); }
  // Steps forward and relies on the selection wrapping round, so it works from any channel. The
  // number must be one that button 5009 can reach, or the loop would not end.
  static void Select(int channel) {
    while (Mixer.selectedChannel != channel) {
      Command(5009);
    }
  }
  static void Repeat(unsigned command) {
    Shell.HeldButton.active = 1;
    Shell.HeldButton.command = command;
    RunHeldRepeat();
    Shell.HeldButton.active = 0;
  }

  bool skin_ = false;
};

TEST_F(SoftwareMixerRack, WaveStepsDownLowerTheWaveGainAndMuteSilencesIt) {
  ASSERT_EQ(Mixer.channels[kWaveChannel].left, 65535u);
  // The gains are compared with earlier readings and not with fixed numbers, so the test doesn't
  // depend on the curve from level to gain.
  const StereoGain start = GetLineGain(AudioLine::Wave);
  Select(kWaveChannel);
  Command(5005);
  const StereoGain stepped = GetLineGain(AudioLine::Wave);
  EXPECT_LT(stepped.left, start.left);
  EXPECT_LT(stepped.right, start.right);
  // One step down must lower the sound without silencing it, which keeps this apart from the mute
  // checked below.
  EXPECT_GT(stepped.left, 0.0f);

  Repeat(7006);  // the wave deck's own volume-down button
  const StereoGain deck = GetLineGain(AudioLine::Wave);
  EXPECT_LT(deck.left, stepped.left);

  Command(5003);
  EXPECT_EQ(GetLineGain(AudioLine::Wave).left, 0.0f);
  EXPECT_EQ(GetLineGain(AudioLine::Wave).right, 0.0f);
  Command(5003);
  // Taking the mute off must give back the very gain from before it, so muting may not have
  // changed the level.
  EXPECT_EQ(GetLineGain(AudioLine::Wave).left, deck.left);
}

TEST_F(SoftwareMixerRack, MasterMuteSilencesTheMasterGain) {
  ASSERT_GT(GetMasterGain().left, 0.0f);
  Command(5003);
  EXPECT_EQ(GetMasterGain().left, 0.0f);
  EXPECT_EQ(GetMasterGain().right, 0.0f);
  EXPECT_GT(GetLineGain(AudioLine::Wave).left, 0.0f) << "the channels keep their own gains";
}

// Changes a different thing on each channel (balance, level, mute, a mono level), so that a value
// stored under the wrong channel shows up.
TEST_F(SoftwareMixerRack, LevelsAndMutesOutliveARestart) {
  Repeat(5006);  // MASTER balance one step left
  Select(kWaveChannel);
  Command(5005);
  Command(5005);
  Command(5005);
  Select(kCdChannel);
  Command(5003);
  Select(kMicChannel);
  Command(5005);
  // A copy is needed, because starting the rack again fills Mixer.channels anew.
  MixerChannel before[kChannelCount];
  std::copy(std::begin(Mixer.channels), std::end(Mixer.channels), before);
  // Three steps from the top: 65535 - 12285 = 53250. This and the next check make sure there is a
  // change to outlive the restart.
  ASSERT_EQ(before[kWaveChannel].left, 65535u - 3 * 4095u);
  ASSERT_LT(before[kMaster].right, before[kMaster].left);

  CloseRack();
  StartRackAndSettle();
  // The selection isn't kept: it was MIC at closing and starts at MASTER again.
  EXPECT_EQ(Mixer.selectedChannel, kMaster);
  for (int k = 0; k < kChannelCount; ++k) {
    EXPECT_EQ(Mixer.channels[k].left, before[k].left) << k;
    // The right level is compared for stereo channels only, as a mono channel has just the left
    // one.
    if (Mixer.channels[k].channelCount == 2) {
      EXPECT_EQ(Mixer.channels[k].right, before[k].right) << k;
    }
    EXPECT_EQ(Mixer.channels[k].muted, before[k].muted) << k;
  }
  EXPECT_EQ(Mixer.channels[kCdChannel].muted, 1u);
}

TEST_F(SoftwareMixerRack, ChangeThroughAnotherHandleShowsAtOnce) {
  MixerHandle other = nullptr;
  // A second handle on the same device, opened without a callback of its own. The rack has to
  // learn of the change through its own handle.
  ASSERT_EQ(mixerOpen(&other, Mixer.device.deviceId, nullptr, 0, CALLBACK_NULL), MMSYSERR_NOERROR);
  MixerLine line{};
  // The size must be filled in before the call, which uses it to recognise the structure.
  line.cbStruct = sizeof line;
  line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
  ASSERT_EQ(mixerGetLineInfo(other, &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE), MMSYSERR_NOERROR);
  MixerControl volume{};
  // Asks for one control of the volume type on the line just found, so its id comes from the mixer
  // and isn't assumed here.
  MixerLineControls query{sizeof query, line.dwLineID, 0, MIXERCONTROL_CONTROLTYPE_VOLUME, 1, sizeof volume, &volume};
  ASSERT_EQ(mixerGetLineControls(other, &query, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE),
            MMSYSERR_NOERROR);
  MixerControlDetailsUnsigned values[2] = {{1000}, {50000}};
  // Two channels with one value each. The size given is that of a single value, not of the whole
  // array.
  MixerControlDetails details{sizeof details, volume.dwControlID, 2, 0, sizeof values[0], values};
  ASSERT_EQ(mixerSetControlDetails(other, &details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE),
            MMSYSERR_NOERROR);
  // Lets the rack handle the notice before its state is read.
  Settle();

  EXPECT_EQ(Mixer.channels[kWaveChannel].left, 1000u);
  EXPECT_EQ(Mixer.channels[kWaveChannel].right, 50000u);
  if (skin_) {
    // 1000 is less than a full step but above zero, so one segment is lit; 50000 lights 12 (49999
    // / 4095 = 12.2).
    EXPECT_TRUE(BarShows(kWaveChannel, false, 1, false));
    EXPECT_TRUE(BarShows(kWaveChannel, true, 12, false));
  }
  EXPECT_EQ(mixerClose(other), MMSYSERR_NOERROR);
}

}  // namespace
