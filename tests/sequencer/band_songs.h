// SPDX-License-Identifier: GPL-3.0-or-later
// Songs as users play them, for the loudness of the MIDI line: a small band
// and a dense, loud one, written as standard MIDI files.
#pragma once

#include "tests/sequencer/midi_bytes.h"

// Eight bars and a half at 110 beats a minute (18.5 s): piano chords, an acoustic
// bass, a flute lead, kick, snare and hi-hats, at velocities 90 to 110.
Bytes BandSong();

// All sixteen channels at once, fortissimo: chords of four notes at velocity
// 127 on brass, organs, distorted guitars and strings, full volume and
// expression, drums on channel 10; four seconds.
Bytes DenseSong();
