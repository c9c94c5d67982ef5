// Rate conversion: every output frame in its place however long the stream,
// the whole tail there once silence follows, and constants kept constant.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/media/rate_converter.h"

namespace {

struct RatePair {
  unsigned in, out;
};

// GoogleTest finds this by argument-dependent lookup and names the pair in a failure as "22050 to
// 44100" instead of dumping its bytes.
void PrintTo(const RatePair& c, std::ostream* os) { *os << c.in << " to " << c.out; }

class RateConverterTest : public ::testing::TestWithParam<RatePair> {};

TEST_P(RateConverterTest, ImpulsesStayInPlaceToTheVeryEnd) {
  const RatePair rates = GetParam();
  // Four seconds and more: a converter that drifts shows it by the last impulse.
  const std::size_t kFrames = rates.in * 4 + 37;
  // One impulse lies near the start, one after two seconds, and one on the very last input frame,
  // where it can be lost if the tail is not delivered.
  const std::size_t impulses[] = {rates.in / 10, rates.in * 2, kFrames - 1};
  std::vector<float> in(kFrames * 2, 0.0f);
  for (std::size_t at : impulses) in[2 * at] = in[2 * at + 1] = 1.0f;

  RateConverter converter(rates.in, rates.out, 2);
  // The samples are interleaved stereo, so frame at begins at sample 2 * at. The last block is
  // shorter, since 37 frames were added to the whole seconds.
  for (std::size_t at = 0; at < kFrames; at += 512) converter.Put(in.data() + 2 * at, std::min<std::size_t>(512, kFrames - at));
  // Rounded up, so that a last partial output frame counts. From 8000 to 44100, 32037 input frames
  // make 176603.96 output frames, hence 176604.
  const std::size_t wanted = (kFrames * rates.out + rates.in - 1) / rates.in;
  // Silence pushes out what the converter still holds back. The limit of 64 rounds lets a
  // converter that never delivers fail at the next check instead of looping forever.
  for (int round = 0; converter.Available() < wanted && round < 64; ++round) converter.PadSilence(512);
  ASSERT_GE(converter.Available(), wanted);
  std::vector<float> out(wanted * 2);
  ASSERT_EQ(converter.Get(out.data(), wanted), wanted);

  for (std::size_t at : impulses) {
    const double expected = static_cast<double>(at) * rates.out / rates.in;
    // The peak is sought only within 40 frames of its due place, clipped to the output at both
    // ends.
    const auto from = static_cast<std::size_t>(std::max(0.0, expected - 40));
    const std::size_t to = std::min<std::size_t>(wanted, static_cast<std::size_t>(expected + 40));
    std::size_t peak = from;
    for (std::size_t f = from; f < to; ++f)
      if (out[2 * f] > out[2 * peak]) peak = f;
    // The due place may fall between two frames: from 44100 to 11025 the first impulse belongs at
    // 1102.5. Hence the tolerance of one frame.
    EXPECT_NEAR(static_cast<double>(peak), expected, 1.0) << at;
    EXPECT_EQ(out[2 * peak], out[2 * peak + 1]);
  }
}

TEST_P(RateConverterTest, ConstantStaysConstant) {
  const RatePair rates = GetParam();
  RateConverter converter(rates.in, rates.out, 2);
  std::vector<float> in(2 * 4096, 0.5f);
  converter.Put(in.data(), 4096);
  // No silence is padded here, so the output is only what the constant input yields, without a
  // fall to zero at its end.
  std::vector<float> out(2 * converter.Available());
  const std::size_t got = converter.Get(out.data(), out.size() / 2);
  ASSERT_GT(got, 100u);
  // Away from the start (silence before it), every frame is the constant.
  for (std::size_t f = converter.Lookahead() * rates.out / rates.in + 2; f < got; ++f)
    ASSERT_NEAR(out[2 * f], 0.5f, 1e-5f) << f;
}

INSTANTIATE_TEST_SUITE_P(Rates, RateConverterTest,
                         ::testing::Values(RatePair{22050, 44100}, RatePair{11025, 44100}, RatePair{8000, 44100},
                                           RatePair{48000, 44100}, RatePair{96000, 44100}, RatePair{44100, 11025},
                                           RatePair{44100, 22050}, RatePair{44100, 48000}),
                         [](const auto& info) {
                           // GoogleTest takes only letters, digits and underscores in these names,
                           // and each must be unique within the suite, for example
                           // "22050_to_44100".
                           return std::to_string(info.param.in) + "_to_" + std::to_string(info.param.out);
                         });

TEST(RateConverterResetTest, ResetForgetsWhatWasFed) {
  RateConverter converter(22050, 44100, 2);
  std::vector<float> ones(1024 * 2, 1.0f);
  converter.Put(ones.data(), 1024);
  converter.Reset();
  EXPECT_EQ(converter.Available(), 0u);
  // Only silence goes in after the reset, so a sample that is not zero must stem from the ones fed
  // before it.
  converter.PadSilence(2048);
  std::vector<float> out(converter.Available() * 2);
  converter.Get(out.data(), out.size() / 2);
  for (float s : out) EXPECT_NEAR(s, 0.0f, 1e-6f);
}

}  // namespace
