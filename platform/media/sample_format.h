// SPDX-License-Identifier: GPL-3.0-or-later
// The sound format of a wave element and the conversions between its stored
// samples and the engine's float samples.
//
// Stored samples keep the element's encoding as a WAV file holds it: 8-bit
// unsigned, 16- and 32-bit signed, 32-bit float; 24-bit samples are kept in
// four bytes (the value shifted up by 8) so every stored sample is aligned.
// Float samples run from -1 to 1; encoding rounds to the nearest step and
// clips, decoding is exact, so a float that is a step of the encoding comes
// back unchanged.
//
// Thread: any; pure functions.
#pragma once

#include <cstddef>

enum class SampleEncoding { Unsigned8, Signed16, Signed24, Signed32, Float32, Count };

struct WaveFormat {
  unsigned channels = 1;
  unsigned samplesPerSec = 11025;
  SampleEncoding encoding = SampleEncoding::Unsigned8;

  unsigned BitsPerSample() const;
  unsigned FormatTag() const;  // WAVE_FORMAT_PCM or WAVE_FORMAT_IEEE_FLOAT
  unsigned BlockAlign() const { return channels * BitsPerSample() / 8; }
  unsigned AvgBytesPerSec() const { return BlockAlign() * samplesPerSec; }
  unsigned StoredBytesPerSample() const;
  std::size_t StoredBytesPerFrame() const { return channels * StoredBytesPerSample(); }
};

bool operator==(const WaveFormat& a, const WaveFormat& b);

// The encoding of a bit count and format tag, false when there is none.
bool EncodingFor(unsigned bitsPerSample, unsigned formatTag, SampleEncoding& encoding);

// samples: the count of single samples (frames × channels).
void DecodeSamples(SampleEncoding encoding, const void* stored, float* out, std::size_t samples);
void EncodeSamples(SampleEncoding encoding, const float* in, void* stored, std::size_t samples);

// Channel mapping to and from the engine's stereo: mono goes to both sides and
// comes from their mean; more than two channels play their first two and
// record silence into the others.
void ToStereo(const float* in, unsigned channels, float* stereo, std::size_t frames);
void FromStereo(const float* stereo, float* out, unsigned channels, std::size_t frames);
