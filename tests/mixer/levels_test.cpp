// SPDX-License-Identifier: GPL-3.0-or-later
// The panel's arithmetic: lit segments, the balance marker's place, and the
// volume and balance steps, on channel records made for each case.
#include <gtest/gtest.h>

#include "mixer/mixer_levels.h"

namespace {

// Checks the level functions with tables of inputs and expected results, and with two runs of
// repeated steps. Each parameterised suite has a case struct, a test body and an instantiation
// that holds the numbers. The helper here builds a channel with equal bounds on both sides and
// takes its step from LevelStep with 16 steps, so the step and balance cases depend on that
// function too. Most cases use the range 0 to 65535, where 65535 / 16 is cut to a step of 4095,
// leaving a remainder of 15 after sixteen steps.
MixerChannel Channel(std::uint32_t count, std::uint32_t minimum, std::uint32_t maximum, std::uint32_t left,
                     std::uint32_t right) {
  MixerChannel ch{};
  ch.channelCount = count;
  ch.minLeft = ch.minRight = minimum;
  ch.maxLeft = ch.maxRight = maximum;
  ch.stepCount = 16;
  ch.stepLeft = ch.stepRight = LevelStep(minimum, maximum, 16);
  ch.left = left;
  ch.right = right;
  return ch;
}

// Level v, minimum m and step s give the expected number of lit segments.
struct SegmentCase {
  std::uint32_t v, m, s;
  int lit;
};

class LitSegments : public ::testing::TestWithParam<SegmentCase> {};

// The expected counts follow one pattern: any level above m lights one segment, and n segments
// from two up need v greater than m + n * s. With step 4095, 8190 is exactly two steps and still
// lights one, while 8191 lights two.
TEST_P(LitSegments, FollowTheRulesInTheirOrder) {
  const SegmentCase& c = GetParam();
  EXPECT_EQ(LitSegmentCount(c.v, c.m, c.s), c.lit) << "v " << c.v << " m " << c.m << " s " << c.s;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LitSegments,
    ::testing::Values(
        // Bounds 0..65535, step 4095.
        SegmentCase{0, 0, 4095, 0}, SegmentCase{1, 0, 4095, 1}, SegmentCase{8190, 0, 4095, 1},
        SegmentCase{8191, 0, 4095, 2}, SegmentCase{12285, 0, 4095, 2}, SegmentCase{12286, 0, 4095, 3},
        SegmentCase{61425, 0, 4095, 14}, SegmentCase{61426, 0, 4095, 15}, SegmentCase{65520, 0, 4095, 15},
        SegmentCase{65521, 0, 4095, 16}, SegmentCase{65535, 0, 4095, 16},
        // The start values (step 4096) never light the top segment.
        SegmentCase{65535, 0, 4096, 15},
        // A range that starts above sixteen steps: the minimum is an empty bar,
        // the maximum a full one less its top segment, as for a range from 0.
        SegmentCase{1000, 1000, 100, 0}, SegmentCase{1001, 1000, 100, 1}, SegmentCase{1800, 1000, 100, 7},
        SegmentCase{2600, 1000, 100, 15}, SegmentCase{2601, 1000, 100, 16},
        // Below the minimum the bar is empty.
        SegmentCase{999, 1000, 100, 0}, SegmentCase{0, 1000, 100, 0},
        // Near the top of 32 bits the sums must not wrap.
        SegmentCase{0xFFFFFFFFu, 0xF0000000u, 0x00FFFFFFu, 16}, SegmentCase{0xF0000001u, 0xF0000000u, 0x00FFFFFFu, 1}));

// The bounds are given for each side, because the two ranges may differ and the marker has one
// scale for both.
struct MarkerCase {
  const char* name;
  std::uint32_t count, minLeft, maxLeft, minRight, maxRight, left, right;
  int x;
};

class MarkerPosition : public ::testing::TestWithParam<MarkerCase> {};

TEST_P(MarkerPosition, FollowsTheBalance) {
  const MarkerCase& c = GetParam();
  // Bounds of 0 and 0 only fill the record; the real ones are set side by side below. The steps
  // stay 0, and no expected position here depends on them.
  MixerChannel ch = Channel(c.count, 0, 0, c.left, c.right);
  ch.minLeft = c.minLeft;
  ch.maxLeft = c.maxLeft;
  ch.minRight = c.minRight;
  ch.maxRight = c.maxRight;
  EXPECT_EQ(BalanceMarkerX(ch), c.x) << c.name;
}

// The expected x is 455 plus (right - left) * 22 / the larger range, cut toward zero and held
// within 433 to 477. For 65535 and 61440 the difference of 4095 gives 1.37, so one pixel left. For
// 62557 it is 2978, and 2978 * 22 = 65516 falls just short of 65535, so the marker stays.
INSTANTIATE_TEST_SUITE_P(Cases, MarkerPosition,
                         ::testing::Values(MarkerCase{"centred", 2, 0, 65535, 0, 65535, 65535, 65535, 455},
                                           MarkerCase{"one step left", 2, 0, 65535, 0, 65535, 65535, 61440, 454},
                                           MarkerCase{"just short of a pixel, truncated toward zero", 2, 0, 65535, 0,
                                                      65535, 65535, 62557, 455},
                                           MarkerCase{"one step right", 2, 0, 65535, 0, 65535, 61440, 65535, 456},
                                           MarkerCase{"hard left", 2, 0, 65535, 0, 65535, 65535, 0, 433},
                                           MarkerCase{"hard right", 2, 0, 65535, 0, 65535, 0, 65535, 477},
                                           MarkerCase{"mono stands at the centre", 1, 0, 65535, 0, 65535, 0, 4096, 455},
                                           MarkerCase{"the larger range divides", 2, 0, 100, 0, 65535, 0, 65535, 477},
                                           MarkerCase{"both ranges empty", 2, 500, 500, 500, 500, 500, 500, 455},
                                           MarkerCase{"empty ranges, levels apart", 2, 0, 0, 0, 0, 0, 65535, 455},
                                           MarkerCase{"levels beyond the bounds stay on the scale", 2, 0, 100, 0, 100,
                                                      0, 1000, 477},
                                           MarkerCase{"and on its left end", 2, 0, 100, 0, 100, 1000, 0, 433}));

// The moved flag is the expected return value. It can be false although a level changed, as when
// 70000 is brought back to a maximum of 65535.
struct StepCase {
  const char* name;
  std::uint32_t count, minimum, maximum, left, right;
  StepDirection direction;
  std::uint32_t newLeft, newRight;
  bool moved;
};

class VolumeStep : public ::testing::TestWithParam<StepCase> {};

// Both levels are checked after the call even when no move is expected, since one side at its
// bound must keep the other where it is.
TEST_P(VolumeStep, MovesBothSidesByWholeSteps) {
  const StepCase& c = GetParam();
  MixerChannel ch = Channel(c.count, c.minimum, c.maximum, c.left, c.right);
  EXPECT_EQ(StepLevels(ch, c.direction), c.moved) << c.name;
  EXPECT_EQ(ch.left, c.newLeft) << c.name;
  EXPECT_EQ(ch.right, c.newRight) << c.name;
}

constexpr StepDirection kUp = StepDirection::Up;
constexpr StepDirection kDown = StepDirection::Down;

// Each side is cut off at its own bound: going down from 4000 and 8190, the left loses 4000 and
// the right the full 4095. If either side of a stereo channel already stands at the bound, neither
// moves. On a mono channel only the left level decides, and the right ends at 4096. For 8192 to
// 65535 the step is 57343 / 16, cut to 3583, so 20000 falls to 16417.
INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeStep,
    ::testing::Values(
        StepCase{"up from silence", 2, 0, 65535, 0, 0, kUp, 4095, 4095, true},
        StepCase{"up keeps the balance", 2, 0, 65535, 0, 8190, kUp, 4095, 12285, true},
        StepCase{"up to sixteen steps", 2, 0, 65535, 61425, 61425, kUp, 65520, 65520, true},
        StepCase{"up by the remainder", 2, 0, 65535, 65520, 65520, kUp, 65535, 65535, true},
        StepCase{"up at the top", 2, 0, 65535, 65535, 65535, kUp, 65535, 65535, false},
        StepCase{"right at its top stops the left", 2, 0, 65535, 30000, 65535, kUp, 30000, 65535, false},
        StepCase{"left at its bottom stops the right", 2, 0, 65535, 0, 30000, kDown, 0, 30000, false},
        StepCase{"down by the remainder", 2, 0, 65535, 4000, 8190, kDown, 0, 4095, true},
        StepCase{"level above the maximum is held at it", 2, 0, 65535, 70000, 70000, kUp, 65535, 65535, false},
        StepCase{"level below the minimum is held at it", 2, 1000, 2600, 500, 500, kDown, 1000, 1000, false},
        StepCase{"range from 1000, down", 2, 1000, 2600, 1500, 1550, kDown, 1400, 1450, true},
        StepCase{"mono up holds the right at 4096", 1, 0, 65535, 0, 0, kUp, 4095, 4096, true},
        StepCase{"mono down", 1, 0, 65535, 4095, 65535, kDown, 0, 4096, true},
        StepCase{"mono at the top", 1, 0, 65535, 65535, 4096, kUp, 65535, 4096, false},
        // The right level of a mono channel is shown and written nowhere, so
        // it must not stop the left one on a range that 4096 lies outside.
        StepCase{"mono on a small range goes up", 1, 0, 1000, 0, 4096, kUp, 62, 4096, true},
        StepCase{"mono on a high range goes down", 1, 8192, 65535, 20000, 4096, kDown, 16417, 4096, true},
        // A range of fewer levels than steps still moves one level a step.
        StepCase{"tiny range", 2, 0, 10, 0, 0, kUp, 1, 1, true}));

// One struct serves both directions; towardLeft picks the function under test.
struct BalanceCase {
  const char* name;
  bool towardLeft;
  std::uint32_t count, left, right;
  std::uint32_t newLeft, newRight;
  bool moved;
};

class BalanceStep : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalanceStep, NeverRaisesTheStrongerSide) {
  const BalanceCase& c = GetParam();
  MixerChannel ch = Channel(c.count, 0, 65535, c.left, c.right);
  EXPECT_EQ(c.towardLeft ? StepBalanceLeftLevels(ch) : StepBalanceRightLevels(ch), c.moved) << c.name;
  EXPECT_EQ(ch.left, c.newLeft) << c.name;
  EXPECT_EQ(ch.right, c.newRight) << c.name;
}

// A step first raises the side it moves toward if that side is the weaker one, and otherwise
// lowers the opposite side. So 30000 against 40000 becomes 34095, but two equal levels of 65535
// leave the left alone and take the right to 61440. Both moves stop at the bounds: 63000 + 4095
// would be 67095 and is held at 65535.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceStep,
    ::testing::Values(BalanceCase{"left from centre lowers the right", true, 2, 65535, 65535, 65535, 61440, true},
                      BalanceCase{"left raises a weaker left", true, 2, 30000, 40000, 34095, 40000, true},
                      BalanceCase{"left raises to the maximum at most", true, 2, 63000, 65535, 65535, 65535, true},
                      BalanceCase{"left lowers the right to its minimum", true, 2, 65535, 100, 65535, 0, true},
                      BalanceCase{"left with the right at 0 does nothing", true, 2, 65535, 0, 65535, 0, false},
                      BalanceCase{"left on mono does nothing", true, 1, 30000, 4096, 30000, 4096, false},
                      BalanceCase{"right from centre lowers the left", false, 2, 65535, 65535, 61440, 65535, true},
                      BalanceCase{"right raises a weaker right", false, 2, 40000, 30000, 40000, 34095, true},
                      BalanceCase{"right with the left at 0 does nothing", false, 2, 0, 65535, 0, 65535, false},
                      BalanceCase{"right on mono does nothing", false, 1, 30000, 4096, 30000, 4096, false}));

// Sixteen steps of 4095 reach 65520, which is 15 short of the maximum.
TEST(VolumeSteps, SixteenStepsFromSilenceThenTheMaximum) {
  MixerChannel ch = Channel(2, 0, 65535, 0, 0);
  ASSERT_EQ(ch.stepLeft, 4095u);
  for (int i = 0; i < 16; ++i) {
    ASSERT_TRUE(StepLevels(ch, kUp));
  }
  EXPECT_EQ(ch.left, 16u * 4095u);
  // 65520 is exactly sixteen steps, and the top segment needs more than that, so it stays dark
  // until the next step adds the last 15.
  EXPECT_EQ(LitSegmentCount(ch.left, ch.minLeft, ch.stepLeft), 15);
  EXPECT_TRUE(StepLevels(ch, kUp));
  EXPECT_EQ(ch.left, 65535u);
  EXPECT_EQ(ch.right, 65535u);
  EXPECT_EQ(LitSegmentCount(ch.left, ch.minLeft, ch.stepLeft), 16);
  // At the maximum a further step must report that nothing moved.
  EXPECT_FALSE(StepLevels(ch, kUp));
}

// The left side already stands at its maximum, so the whole shift comes from lowering the right.
TEST(BalanceSteps, SeventeenStepsLeftEmptyTheRightSide) {
  MixerChannel ch = Channel(2, 0, 65535, 65535, 65535);
  ASSERT_TRUE(StepBalanceLeftLevels(ch));
  EXPECT_EQ(ch.right, 65535u - 4095u);
  EXPECT_EQ(BalanceMarkerX(ch), 454);
  // Starts at 1 because one step is already done: sixteen more make seventeen. Sixteen steps leave
  // 65535 - 65520 = 15, and the last one takes that to 0.
  for (int i = 1; i < 17; ++i) {
    ASSERT_TRUE(StepBalanceLeftLevels(ch)) << i;
  }
  EXPECT_EQ(ch.right, 0u);
  EXPECT_EQ(ch.left, 65535u);
  EXPECT_EQ(BalanceMarkerX(ch), 433);
  EXPECT_FALSE(StepBalanceLeftLevels(ch));
}

struct StepSizeCase {
  std::uint32_t minimum, maximum, step;
};

class StepSize : public ::testing::TestWithParam<StepSizeCase> {};

TEST_P(StepSize, IsASixteenthOfTheRange) {
  const StepSizeCase& c = GetParam();
  EXPECT_EQ(LevelStep(c.minimum, c.maximum, 16), c.step);
}

// The division drops the remainder, but a range that is not empty gives at least 1: 10 / 16
// becomes 1. An empty range gives 0, and so does a reversed one such as 9 to 3, where a plain
// unsigned subtraction would wrap to a huge number.
INSTANTIATE_TEST_SUITE_P(Cases, StepSize,
                         ::testing::Values(StepSizeCase{0, 65535, 4095}, StepSizeCase{0, 65536, 4096},
                                           StepSizeCase{1000, 2600, 100}, StepSizeCase{0, 10, 1}, StepSizeCase{5, 5, 0},
                                           StepSizeCase{9, 3, 0}));

// A count of 0 is shown as mono, and anything above two as stereo.
TEST(PanelChannels, LinesShowAsMonoOrStereo) {
  EXPECT_EQ(PanelChannelCount(0), 1u);
  EXPECT_EQ(PanelChannelCount(1), 1u);
  EXPECT_EQ(PanelChannelCount(2), 2u);
  EXPECT_EQ(PanelChannelCount(6), 2u);
}

}  // namespace
