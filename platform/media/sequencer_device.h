// SPDX-License-Identifier: GPL-3.0-or-later
// The "sequencer" device: a MIDI file played by FluidSynth into the engine's
// MIDI line, with positions and lengths in milliseconds.
//
// Each open device has a synthesizer of its own, so two open devices play
// side by side; it comes from the synthesizer pool (sequencer_synth_pool.h)
// and goes back to it at close. Time format: milliseconds only.
//
// Thread: see mci_device.h; the factory runs on the thread that sends "open".
#pragma once

#include <memory>

#include "platform/mci/mci_device.h"

// The factory of the device-type table: opens request.element as a MIDI file
// on SharedAudioEngine(). A new element or the device without one is refused
// (MCIERR_FILENAME_REQUIRED): the sequencer only plays files.
unsigned OpenSequencerDevice(const MciOpenRequest& request, std::unique_ptr<MciDevice>& device);
