// SPDX-License-Identifier: GPL-3.0-or-later
// Test signals for the effect stage and the measures taken of them: noise,
// tones, energies of the mid and side signals, and band energies from an
// averaged spectrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/effect_control.h"

namespace signals {

constexpr double kRate = 44100.0;

// Stereo, interleaved: left = common + spread * own, right = common - spread * own,
// from two independent noises of peak `level`, so its side/mid ratio is known.
std::vector<float> StereoNoise(std::size_t frames, float level, float spread, std::uint32_t seed = 1);
// A stereo sine of amplitude `level` on both channels.
std::vector<float> StereoSine(std::size_t frames, double hz, float level);
// Noise on the left channel only.
std::vector<float> LeftNoise(std::size_t frames, float level, std::uint32_t seed = 2);
// A stereo excerpt of music, as a mix is made: a bass centred, chords of
// decaying harmonic tones to the left, a lead with vibrato to the right, kick
// and snare centred, hi-hats to the right, and a wide room around them all,
// at 120 beats a minute; its peaks near -6 dBFS.
std::vector<float> MusicExcerpt(std::size_t frames);

// Integrated loudness (LUFS, EBU R128) of a stereo signal.
double IntegratedLufs(const std::vector<float>& stereo);

// Sum of squares of the mid (L + R) / 2 and side (L - R) / 2 from frame `from` on.
double MidEnergy(const std::vector<float>& stereo, std::size_t from = 0);
double SideEnergy(const std::vector<float>& stereo, std::size_t from = 0);
// Sum of squares of one channel (0 left, 1 right) from frame `from` on.
double ChannelEnergy(const std::vector<float>& stereo, int channel, std::size_t from = 0);
// Energy of one channel between two frequencies: Hann-windowed spectra of
// 4096 frames averaged over the signal from frame `from` on.
double BandEnergy(const std::vector<float>& stereo, int channel, double lowHz, double highHz, std::size_t from = 0);
double Decibels(double ratio);
float PeakOf(const std::vector<float>& samples);

// Runs a stage set to `setting` (through its own control) over the signal in
// blocks of `block` frames, as the engine would, and returns what came out;
// compensation, when given, receives the stage's level compensation at the end.
std::vector<float> Processed(std::vector<float> stereo, EffectSetting setting, std::size_t block = 512,
                             float* compensation = nullptr);

}  // namespace signals
