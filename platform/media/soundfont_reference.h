// SPDX-License-Identifier: GPL-3.0-or-later
// The reference passage a SoundFont's loudness is measured on: eight seconds
// of a small band as General MIDI songs are written (piano chords, a finger
// bass, a lead, kick, snare and hi-hat), at the velocities and channel
// volumes such songs use. It is played in kReferenceTakes takes, each with
// its tune on another family of instruments (flute, saxophone, trumpet,
// strings, guitar, organ, choir, synthesizer lead): fonts are uneven, one
// program ten decibels louder than the others, and the measure of a font is
// the median of its takes, which no such program sways.
//
// Thread: any.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/midi_file.h"

class SequencerSynth;

// Bumped whenever the passage changes, so that fonts are measured again.
inline constexpr int kReferencePassageVersion = 2;
inline constexpr std::size_t kReferenceTakes = 8;

// One take (0 to kReferenceTakes - 1) as a song of our MIDI reader's kind.
MidiSong ReferencePassage(std::size_t take);

// A take played on synth from a reset synthesizer, at the mix rate
// (interleaved stereo), with a second of its ring after the last note; synth
// is reset again afterwards.
std::vector<float> RenderReferencePassage(SequencerSynth& synth, std::size_t take);
