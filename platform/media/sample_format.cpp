// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/sample_format.h"

#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>

#include "platform/mci/mci.h"

namespace {

// storedBytes is the size in memory and differs from bitsPerSample / 8 for 24-bit sound: a stereo
// frame has a BlockAlign of 6 but takes 8 stored bytes.
struct EncodingRow {
  SampleEncoding encoding;
  unsigned bitsPerSample;
  unsigned formatTag;
  unsigned storedBytes;
};

// The rows must stand in the order of SampleEncoding, because RowOf uses the enum value as the
// index.
static constexpr EncodingRow kEncodings[] = {
    {SampleEncoding::Unsigned8, 8, WAVE_FORMAT_PCM, 1},       {SampleEncoding::Signed16, 16, WAVE_FORMAT_PCM, 2},
    {SampleEncoding::Signed24, 24, WAVE_FORMAT_PCM, 4},       {SampleEncoding::Signed32, 32, WAVE_FORMAT_PCM, 4},
    {SampleEncoding::Float32, 32, WAVE_FORMAT_IEEE_FLOAT, 4},
};
// Catches an encoding added without a row; it cannot notice two rows in the wrong order.
static_assert(std::size(kEncodings) == static_cast<std::size_t>(SampleEncoding::Count));

const EncodingRow& RowOf(SampleEncoding encoding) {
  assert(encoding < SampleEncoding::Count);
  return kEncodings[static_cast<std::size_t>(encoding)];
}

float Clip(float x) { return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x); }

// Scales in double, since a float cannot hold 2147483647. The upper limit matters even after Clip:
// 1.0 x 32768 is 32768, one more than a 16-bit sample can hold, and becomes 32767.
template <typename T>
T Quantize(float x, double scale, double low, double high) {
  double v = std::nearbyint(static_cast<double>(Clip(x)) * scale);
  if (v < low) v = low;
  if (v > high) v = high;
  return static_cast<T>(v);
}

}  // namespace

unsigned WaveFormat::BitsPerSample() const { return RowOf(encoding).bitsPerSample; }
unsigned WaveFormat::FormatTag() const { return RowOf(encoding).formatTag; }
unsigned WaveFormat::StoredBytesPerSample() const { return RowOf(encoding).storedBytes; }

bool operator==(const WaveFormat& a, const WaveFormat& b) {
  return a.channels == b.channels && a.samplesPerSec == b.samplesPerSec && a.encoding == b.encoding;
}

// Both values are needed to choose a row: 32 bits is Signed32 with the PCM tag and Float32 with
// the float tag. When nothing matches, encoding is left as it was.
bool EncodingFor(unsigned bitsPerSample, unsigned formatTag, SampleEncoding& encoding) {
  for (const EncodingRow& row : kEncodings) {
    if (row.bitsPerSample == bitsPerSample && row.formatTag == formatTag) {
      encoding = row.encoding;
      return true;
    }
  }
  return false;
}

void DecodeSamples(SampleEncoding encoding, const void* stored, float* out, std::size_t samples) {
  switch (encoding) {
    case SampleEncoding::Unsigned8: {
      const auto* in = static_cast<const std::uint8_t*>(stored);
      // The middle value 128 is silence: 0 gives -1, 128 gives 0 and 255 gives 0.9921875.
      for (std::size_t i = 0; i < samples; ++i) out[i] = (static_cast<float>(in[i]) - 128.0f) / 128.0f;
      return;
    }
    case SampleEncoding::Signed16: {
      const auto* in = static_cast<const std::int16_t*>(stored);
      for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<float>(in[i]) / 32768.0f;
      return;
    }
    // One divisor serves both, because a 24-bit value v is stored as v x 256, and v x 256 / 2^31
    // equals v / 2^23.
    case SampleEncoding::Signed24:
    case SampleEncoding::Signed32: {
      const auto* in = static_cast<const std::int32_t*>(stored);
      for (std::size_t i = 0; i < samples; ++i) out[i] = static_cast<float>(static_cast<double>(in[i]) / 2147483648.0);
      return;
    }
    case SampleEncoding::Float32:
      std::memcpy(out, stored, samples * sizeof(float));
      return;
    case SampleEncoding::Count:
      break;
  }
  assert(false && "unknown encoding");
}

void EncodeSamples(SampleEncoding encoding, const float* in, void* stored, std::size_t samples) {
  switch (encoding) {
    // Quantize works on signed steps and the 128 is added afterwards, so it needs int: -1.0
    // becomes -128 and is stored as 0, 1.0 is held at 127 and stored as 255.
    case SampleEncoding::Unsigned8: {
      auto* out = static_cast<std::uint8_t*>(stored);
      for (std::size_t i = 0; i < samples; ++i)
        out[i] = static_cast<std::uint8_t>(Quantize<int>(in[i], 128.0, -128.0, 127.0) + 128);
      return;
    }
    case SampleEncoding::Signed16: {
      auto* out = static_cast<std::int16_t*>(stored);
      for (std::size_t i = 0; i < samples; ++i) out[i] = Quantize<std::int16_t>(in[i], 32768.0, -32768.0, 32767.0);
      return;
    }
    // Rounding happens at 24 bits, before the multiplication, so the low byte of a stored sample
    // is zero. The largest result, 8388607 x 256, still fits 32 bits.
    case SampleEncoding::Signed24: {
      auto* out = static_cast<std::int32_t*>(stored);
      for (std::size_t i = 0; i < samples; ++i)
        out[i] = Quantize<std::int32_t>(in[i], 8388608.0, -8388608.0, 8388607.0) * 256;
      return;
    }
    case SampleEncoding::Signed32: {
      auto* out = static_cast<std::int32_t*>(stored);
      for (std::size_t i = 0; i < samples; ++i)
        out[i] = Quantize<std::int32_t>(in[i], 2147483648.0, -2147483648.0, 2147483647.0);
      return;
    }
    // Clipped like the integer encodings, but not rounded.
    case SampleEncoding::Float32: {
      auto* out = static_cast<float*>(stored);
      for (std::size_t i = 0; i < samples; ++i) out[i] = Clip(in[i]);
      return;
    }
    case SampleEncoding::Count:
      break;
  }
  assert(false && "unknown encoding");
}

// stereo needs room for 2 x frames samples. A mono input must not share its memory, as writing the
// right side of frame 0 would overwrite input frame 1.
void ToStereo(const float* in, unsigned channels, float* stereo, std::size_t frames) {
  assert(channels >= 1);
  for (std::size_t f = 0; f < frames; ++f) {
    const float* frame = in + f * channels;
    stereo[2 * f] = frame[0];
    stereo[2 * f + 1] = channels == 1 ? frame[0] : frame[1];
  }
}

void FromStereo(const float* stereo, float* out, unsigned channels, std::size_t frames) {
  assert(channels >= 1);
  for (std::size_t f = 0; f < frames; ++f) {
    float* frame = out + f * channels;
    if (channels == 1) {
      // Halving keeps the sum in range: 1.0 and 0.5 give 0.75, and two full-scale sides give 1.0
      // without clipping.
      frame[0] = 0.5f * (stereo[2 * f] + stereo[2 * f + 1]);
      continue;
    }
    frame[0] = stereo[2 * f];
    frame[1] = stereo[2 * f + 1];
    for (unsigned c = 2; c < channels; ++c) frame[c] = 0.0f;
  }
}
