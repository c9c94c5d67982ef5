// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/loudness_meter.h"

#include <ebur128.h>

#include <algorithm>

// Feeds the whole buffer to one libebur128 state and converts its answers, leaving a field at
// -HUGE_VAL where a call fails or finds nothing to measure.
Loudness MeasureLoudness(const float* stereo, std::size_t frames, unsigned rate) {
  Loudness result;
  ebur128_state* state = ebur128_init(2, rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  if (state == nullptr) return result;
  if (frames > 0 && ebur128_add_frames_float(state, stereo, frames) == EBUR128_SUCCESS) {
    double lufs = 0.0;
    if (ebur128_loudness_global(state, &lufs) == EBUR128_SUCCESS && std::isfinite(lufs)) result.integratedLufs = lufs;
    double peak = 0.0;
    for (unsigned channel = 0; channel < 2; ++channel) {
      double p = 0.0;
      if (ebur128_true_peak(state, channel, &p) == EBUR128_SUCCESS) peak = std::max(peak, p);
    }
    // The peak is linear, so 0.5 gives about -6.02 dBTP; zero is skipped because its logarithm is
    // not finite.
    if (peak > 0.0) result.truePeakDbtp = 20.0 * std::log10(peak);
  }
  ebur128_destroy(&state);
  return result;
}
