// SPDX-License-Identifier: GPL-3.0-or-later
// The software mixer's levels and mutes are what the engine applies, and its
// recording sources what the capture side records.
#include <cmath>

#include "platform/media/line_gain.h"
#include "platform/media/record_route.h"
#include "platform/mixerdev/level_taper.h"
#include "tests/mixerdev/mixer_fixture.h"

namespace {

using MixerGainTest = MixerTest;

// Reads the applied gain for an index of kChannelLookups, so both tables must keep the same order.
// Entry 0 is just a filler: channel 0 is the master, which is read by its own function and never
// looked up as a line.
StereoGain GainOfChannel(std::size_t channel) {
  static const AudioLine kLines[6] = {AudioLine::Count, AudioLine::Midi, AudioLine::Wave,
                                      AudioLine::Cd,    AudioLine::Line, AudioLine::Mic};
  return channel == 0 ? GetMasterGain() : GetLineGain(kLines[channel]);
}

// Converts an amplitude ratio, so half the amplitude is about -6 dB. A gain of 0 has no finite
// value here, which is why silence is compared directly as 0.
double Decibels(double gain) { return 20.0 * std::log10(gain); }

TEST(LevelTaper, RunsFromSilenceThroughMinus48DecibelsToUnity) {
  EXPECT_EQ(LevelToGain(0, 65535), 0.0f);
  EXPECT_FLOAT_EQ(LevelToGain(65535, 65535), 1.0f);
  // A level above the maximum is held at unity, and a maximum of 0 gives silence instead of a
  // division by zero.
  EXPECT_FLOAT_EQ(LevelToGain(70000, 65535), 1.0f);
  EXPECT_EQ(LevelToGain(100, 0), 0.0f);
  EXPECT_NEAR(Decibels(LevelToGain(1, 65535)), -48.0, 0.01);
  // Each sixteenth of the range, one step of the panel, is 3 dB.
  for (std::uint32_t k = 1; k <= 16; ++k) {
    // For k = 12 the level is 49151 and the expected value -3 x (16 - 12) = -12 dB.
    const auto level = static_cast<std::uint32_t>(std::lround(65535.0 * k / 16));
    EXPECT_NEAR(Decibels(LevelToGain(level, 65535)), -3.0 * (16 - k), 0.01) << k;
  }
  float previous = 0.0f;
  // 257 x 255 is 65535, so the loop tries 256 levels: 1, 258 and so on up to 65536. The last one
  // is above the maximum and is held at unity, still more than the level before it.
  for (std::uint32_t level = 0; level <= 65535; level += 257) {
    EXPECT_GT(LevelToGain(level + 1, 65535), previous);
    previous = LevelToGain(level + 1, 65535);
  }
}

struct GainCase {
  std::uint32_t left;
  std::uint32_t right;
  std::uint32_t mute;
  float leftGain;
  float rightGain;
};

// Gains follow from the 3 dB steps: 0xC000 is three quarters of the range, four steps below unity,
// and 10^(-12/20) is 0.25119. Half the range is eight steps down, or 0.0631. The muted rows expect
// 0 on both sides whatever the levels are.
const GainCase kGainCases[] = {
    {65535, 65535, 0, 1.0f, 1.0f}, {0, 0, 0, 0.0f, 0.0f},
    {65535, 65535, 1, 0.0f, 0.0f}, {0xC000, 0xC000, 0, 0.25119f, 0.25119f},  // -12 dB
    {65535, 0, 0, 1.0f, 0.0f},     {32768, 65535, 0, 0.063102f, 1.0f},       // -24 dB on the left
    {32768, 65535, 1, 0.0f, 0.0f},
};

TEST_F(MixerGainTest, EachStereoChannelsGainFollowsItsLevelsAndMute) {
  MixerHandle h = Open();
  // Stops before index 5, the microphone, because a mono line refuses the two values set here. It
  // has a test of its own.
  for (std::size_t channel = 0; channel < 5; ++channel) {
    const MixerControl volume = ChannelControl(h, channel, MIXERCONTROL_CONTROLTYPE_VOLUME);
    const MixerControl mute = ChannelControl(h, channel, MIXERCONTROL_CONTROLTYPE_MUTE);
    for (const GainCase& c : kGainCases) {
      SCOPED_TRACE(testing::Message() << kChannelLookups[channel].label << " " << c.left << "/" << c.right << " mute "
                                      << c.mute);
      ASSERT_EQ(Set(h, volume, 2, {c.left, c.right}), MMSYSERR_NOERROR);
      // Mute is set with a single value for both sides, unlike the volume with its two.
      ASSERT_EQ(Set(h, mute, 1, {c.mute}), MMSYSERR_NOERROR);
      EXPECT_NEAR(GainOfChannel(channel).left, c.leftGain, 1e-4);
      EXPECT_NEAR(GainOfChannel(channel).right, c.rightGain, 1e-4);
    }
    // Leave the channel at unity so the next channel's cases see only their own gain.
    ASSERT_EQ(Set(h, volume, 2, {65535, 65535}), MMSYSERR_NOERROR);
    ASSERT_EQ(Set(h, mute, 1, {0}), MMSYSERR_NOERROR);
  }
}

TEST_F(MixerGainTest, ChangingOneChannelLeavesTheOthersGains) {
  MixerHandle h = Open();
  const MixerControl cd = ChannelControl(h, 3, MIXERCONTROL_CONTROLTYPE_VOLUME);
  ASSERT_EQ(Set(h, cd, 2, {0, 0}), MMSYSERR_NOERROR);
  EXPECT_EQ(GetLineGain(AudioLine::Cd).left, 0.0f);
  for (AudioLine other : {AudioLine::Wave, AudioLine::Midi, AudioLine::Line, AudioLine::Mic}) {
    EXPECT_FLOAT_EQ(GetLineGain(other).left, 1.0f);
  }
  // The master keeps its starting level of three quarters. Line gains do not include it, which is
  // why the other sources above still read 1.
  EXPECT_NEAR(GetMasterGain().left, 0.25119f, 1e-4);
}

TEST_F(MixerGainTest, TheMonoMicrophoneGetsTheSameGainOnBothSides) {
  MixerHandle h = Open();
  const MixerControl volume = ChannelControl(h, 5, MIXERCONTROL_CONTROLTYPE_VOLUME);
  // The single value must reach both sides of the gain.
  ASSERT_EQ(Set(h, volume, 1, {0xC000}), MMSYSERR_NOERROR);
  EXPECT_NEAR(GetLineGain(AudioLine::Mic).left, 0.25119f, 1e-4);
  EXPECT_EQ(GetLineGain(AudioLine::Mic).left, GetLineGain(AudioLine::Mic).right);
  const MixerControl mute = ChannelControl(h, 5, MIXERCONTROL_CONTROLTYPE_MUTE);
  ASSERT_EQ(Set(h, mute, 1, {1}), MMSYSERR_NOERROR);
  EXPECT_EQ(GetLineGain(AudioLine::Mic).left, 0.0f);
  EXPECT_EQ(GetLineGain(AudioLine::Mic).right, 0.0f);
}

TEST_F(MixerGainTest, AFreshMixerPlaysSourcesAtUnityUnderAThreeQuarterMaster) {
  // Puts a different gain and a microphone-only route in place first, so the checks below pass
  // only if opening the mixer replaces them.
  SetLineGain(AudioLine::Wave, {0.5f, 0.5f});
  SetRecordRoute({false, false, false, true});
  MixerHandle h = Open();
  EXPECT_EQ(Get(h, ChannelControl(h, 0, MIXERCONTROL_CONTROLTYPE_VOLUME), 2),
            (std::vector<std::uint32_t>{0xC000, 0xC000}));
  EXPECT_NEAR(GetMasterGain().left, 0.25119f, 1e-4);
  EXPECT_FLOAT_EQ(GetLineGain(AudioLine::Wave).left, 1.0f);
  const RecordRoute route = GetRecordRoute();
  EXPECT_TRUE(route.line);
  EXPECT_FALSE(route.mic);
}

RecordRoute Route(bool line, bool midi, bool cd, bool mic) { return {line, midi, cd, mic}; }

// Compares all four sources, so a source that should be off but is still routed counts as a
// difference.
bool SameRoute(const RecordRoute& a, const RecordRoute& b) {
  return a.line == b.line && a.midi == b.midi && a.cd == b.cd && a.mic == b.mic;
}

// List items stand in the order line, midi, cd, mic, so {0, 1, 0, 0} has to route midi alone. Line
// is already the route of a fresh mixer, so it comes last, where selecting it is a real change.
TEST_F(MixerGainTest, TheMultiplexerRoutesTheOneSourceItSelects) {
  SetRecordSelect("MUX");
  MixerHandle h = Open();
  const MixerControl mux = RecordControl(h);
  const std::pair<std::vector<std::uint32_t>, RecordRoute> cases[] = {
      {{0, 1, 0, 0}, Route(false, true, false, false)},
      {{0, 0, 1, 0}, Route(false, false, true, false)},
      {{0, 0, 0, 1}, Route(false, false, false, true)},
      {{1, 0, 0, 0}, Route(true, false, false, false)},
  };
  for (const auto& [items, route] : cases) {
    ASSERT_EQ(Set(h, mux, 1, items), MMSYSERR_NOERROR);
    EXPECT_TRUE(SameRoute(GetRecordRoute(), route)) << items[0] << items[1] << items[2] << items[3];
  }
}

// The same kind of request with two items set: midi and cd must both be routed, and line, which
// was on by default, must go off.
TEST_F(MixerGainTest, TheMixerTypeListRoutesEverySourceItSelects) {
  SetRecordSelect("MIXER");
  MixerHandle h = Open();
  ASSERT_EQ(Set(h, RecordControl(h), 1, {0, 1, 1, 0}), MMSYSERR_NOERROR);
  EXPECT_TRUE(SameRoute(GetRecordRoute(), Route(false, true, true, false)));
}

}  // namespace
