// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesizers made ahead, so that opening a MIDI file does not load a
// SoundFont on the thread that opens it.
//
// Making a synthesizer and loading a full General MIDI set takes 50 to 150 ms
// (140 MB of samples). Once PrepareSequencerSynth has been called, the pool
// keeps one new synthesizer ready, made on a thread of its own for the
// SoundFonts in use (the same candidates, none of their files changed); an
// open takes it and the next one is made behind it. While a synthesizer holds
// the font, FluidSynth shares its samples with the next, so only the first
// load reads them. An open that comes while the next is being made waits for
// it rather than making a second; one for SoundFonts that changed is made
// there and then. Each open gets a synthesizer that has never played, so a
// song sounds the same at every open. A closed device's synthesizer is freed
// on the pool's thread, since freeing the last holder of a font takes a while.
//
// Thread: any; the pool locks itself. A synthesizer handed out is the
// caller's (sequencer_synth.h).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/media/sequencer_synth.h"

// 0 and a synthesizer for the SoundFont in use now, never played; the codes
// of SequencerSynth::Create when none can be had.
unsigned TakeSequencerSynth(std::unique_ptr<SequencerSynth>& synth);

// A synthesizer no device uses any more.
void ReturnSequencerSynth(std::unique_ptr<SequencerSynth> synth);

// From now on one synthesizer is kept ready; the first is made now, on the pool's thread.
void PrepareSequencerSynth();

// How many synthesizers were made, each loading its SoundFont: in all, and
// by an open that found none ready and made its own there and then.
struct SequencerSynthCounts {
  std::uint64_t made = 0;
  std::uint64_t madeByOpen = 0;
};
SequencerSynthCounts CountSequencerSynths();
