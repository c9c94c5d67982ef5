// SPDX-License-Identifier: GPL-3.0-or-later
// Loudness as EBU R128 and ITU-R BS.1770 measure it (libebur128): the
// integrated loudness of a programme and its true peak, of interleaved stereo
// at the mix rate.
//
// Thread: any; pure functions on the caller's samples.
#pragma once

#include <cmath>
#include <cstddef>

struct Loudness {
  double integratedLufs = -HUGE_VAL;  // -HUGE_VAL for silence
  double truePeakDbtp = -HUGE_VAL;
};

Loudness MeasureLoudness(const float* stereo, std::size_t frames, unsigned rate = 44100);
