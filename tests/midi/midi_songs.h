// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI files the deck's tests write, byte by byte, and what measures the sound.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/sequencer/midi_bytes.h"

// One track at 480 ticks a quarter and 120 beats a minute (0.96 ticks a
// millisecond): a note of key on channel (program first) from lead ms to end ms.
Bytes NoteSong(unsigned program, unsigned key, unsigned leadMs, unsigned endMs, unsigned channel = 0,
               const Bytes& before = {});

// 1 h 2 min 3 s through a tempo map: a minute at 120 beats a minute, then the
// rest at 60, in a conductor track and a track of notes.
Bytes HourLongSong();
inline constexpr int kHourLongSongMs = 3723000;

// Root mean square of the left (0) or right (1) channel of stereo frames.
double ChannelRms(const std::vector<float>& stereo, int channel);
double Loudness(const std::vector<float>& stereo);

// The fundamental of the left channel in Hz, found by autocorrelation between
// 60 Hz and 2 kHz; confidence is the normalised correlation at that lag.
double Pitch(const std::vector<float>& stereo, double* confidence = nullptr);

// Frames [from, to) of stereo frames.
std::vector<float> Frames(const std::vector<float>& stereo, std::size_t from, std::size_t to);
