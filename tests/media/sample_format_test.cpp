// SPDX-License-Identifier: GPL-3.0-or-later
// Sample encodings: each step of an encoding survives encode and decode, out
// of range values clip, and channels map to and from stereo.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/mci/mci.h"
#include "platform/media/sample_format.h"

namespace {

// Runs sample values through EncodeSamples and DecodeSamples once per encoding, then checks the
// other format rules that go with them. Each EncodingCase supplies the encoding with its step, bit
// width and tag, and the same row also drives the WaveFormat sums and the reverse lookup by
// EncodingFor. The remaining tests cover width and tag pairs that must be refused, and the mapping
// of mono, four and six channels to or from stereo.
struct EncodingCase {
  const char* name;
  SampleEncoding encoding;
  double step;  // the smallest difference the encoding holds
  unsigned bits;
  unsigned tag;
};

void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }

class EncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(EncodingTest, StepsRoundTripAndExtremesClip) {
  const EncodingCase& c = GetParam();
  // The last value is the highest below full scale: 127/128 for u8. For s32 the float cast rounds
  // it to 1.0f, and the decoded top code must round the same way.
  const std::vector<float> values = {
      0.0f,  static_cast<float>(c.step),      static_cast<float>(-c.step), static_cast<float>(50 * c.step),
      -1.0f, static_cast<float>(1.0 - c.step)};
  // Four bytes fit the widest encodings, so one size serves every case.
  std::vector<std::uint8_t> stored(values.size() * 4);
  std::vector<float> back(values.size());
  EncodeSamples(c.encoding, values.data(), stored.data(), values.size());
  DecodeSamples(c.encoding, stored.data(), back.data(), values.size());
  EXPECT_EQ(back, values);

  const std::vector<float> loud = {1.5f, -3.0f, 1.0f};
  EncodeSamples(c.encoding, loud.data(), stored.data(), loud.size());
  DecodeSamples(c.encoding, stored.data(), back.data(), loud.size());
  // Integer encodings have no code for +1.0, so the top may fall one step short (127/128 for u8),
  // while -1.0 is exact.
  EXPECT_NEAR(back[0], 1.0f, c.step);
  EXPECT_EQ(back[1], -1.0f);
  EXPECT_NEAR(back[2], 1.0f, c.step);

  WaveFormat format{2, 44100, c.encoding};
  EXPECT_EQ(format.BitsPerSample(), c.bits);
  EXPECT_EQ(format.FormatTag(), c.tag);
  // Two channels of 24 bits make 2 * 24 / 8 = 6 bytes a frame.
  EXPECT_EQ(format.BlockAlign(), 2 * c.bits / 8);
  SampleEncoding found;
  ASSERT_TRUE(EncodingFor(c.bits, c.tag, found));
  EXPECT_EQ(found, c.encoding);
}

// Integer steps are 2 to the power of -(bits - 1); the float step is the spacing of floats just
// below 1.0.
INSTANTIATE_TEST_SUITE_P(
    Encodings, EncodingTest,
    ::testing::Values(EncodingCase{"u8", SampleEncoding::Unsigned8, 1.0 / 128, 8, WAVE_FORMAT_PCM},
                      EncodingCase{"s16", SampleEncoding::Signed16, 1.0 / 32768, 16, WAVE_FORMAT_PCM},
                      EncodingCase{"s24", SampleEncoding::Signed24, 1.0 / 8388608, 24, WAVE_FORMAT_PCM},
                      EncodingCase{"s32", SampleEncoding::Signed32, 1.0 / 2147483648.0, 32, WAVE_FORMAT_PCM},
                      EncodingCase{"f32", SampleEncoding::Float32, 1.0 / 16777216, 32, WAVE_FORMAT_IEEE_FLOAT}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodingForTest, UnknownCombinationsAreRefused) {
  SampleEncoding encoding;
  EXPECT_FALSE(EncodingFor(12, WAVE_FORMAT_PCM, encoding));
  // Width and tag count only as a pair: 16 bits is known as PCM, but not as float.
  EXPECT_FALSE(EncodingFor(16, WAVE_FORMAT_IEEE_FLOAT, encoding));
  EXPECT_FALSE(EncodingFor(16, 2, encoding));
}

TEST(ChannelMapTest, MonoAndManyChannels) {
  const std::vector<float> mono = {0.5f, -0.25f};
  std::vector<float> stereo(4);
  ToStereo(mono.data(), 1, stereo.data(), 2);
  EXPECT_EQ(stereo, (std::vector<float>{0.5f, 0.5f, -0.25f, -0.25f}));

  const std::vector<float> six = {1, 2, 3, 4, 5, 6};
  // Only the first two of the six channels reach the stereo pair.
  ToStereo(six.data(), 6, stereo.data(), 1);
  EXPECT_EQ(stereo[0], 1.0f);
  EXPECT_EQ(stereo[1], 2.0f);

  const std::vector<float> in = {0.5f, 0.25f};
  std::vector<float> out(1);
  FromStereo(in.data(), out.data(), 1, 1);
  // Mono is the mean of both sides: (0.5 + 0.25) / 2 = 0.375.
  EXPECT_EQ(out[0], 0.375f);
  // Filled with 9 so that channels three and four must be written as silence, not skipped.
  std::vector<float> four(4, 9.0f);
  FromStereo(in.data(), four.data(), 4, 1);
  EXPECT_EQ(four, (std::vector<float>{0.5f, 0.25f, 0.0f, 0.0f}));
}

}  // namespace
