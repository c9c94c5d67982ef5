// SPDX-License-Identifier: GPL-3.0-or-later
// Which track of a generated disc image sounds: each track's tone is 441 Hz
// times its number (tests/cdaudio/test_disc.h).
#pragma once

#include <cstddef>
#include <vector>

// The track whose tone is in the left channel of the stereo samples, frames
// [firstFrame, firstFrame + frames), or 0 for silence or no clear tone.
int ToneTrack(const std::vector<float>& samples, std::size_t firstFrame, std::size_t frames);
