// SPDX-License-Identifier: GPL-3.0-or-later
// The gains the audio engine applies to each of its lines.
//
// The mixer device sets them (levels and mutes of its six lines); the engine
// reads them for every block it mixes. Playback lines (WAVE, MIDI, CD) and the
// capture lines (LINE, MIC) are scaled by their own gain; everything that goes
// out is scaled by the master gain as well.
//
// Thread: any. Setting and reading are lock-free; a change takes effect at the
// next block the engine renders.
#pragma once

enum class AudioLine { Wave, Midi, Cd, Line, Mic, Count };

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

void SetLineGain(AudioLine line, StereoGain gain);
StereoGain GetLineGain(AudioLine line);

void SetMasterGain(StereoGain gain);
StereoGain GetMasterGain();
