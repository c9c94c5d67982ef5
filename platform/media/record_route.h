// SPDX-License-Identifier: GPL-3.0-or-later
// Which sources the capture side of the engine records from.
//
// The mixer device's recording-source control sets it; the engine reads it for
// every capture block. Each selected source is summed into what a recording
// receives: LINE and MIC are the capture device's input (scaled by their line
// gains), MIDI and CD are what the synthesizer and the disc play.
//
// Thread: any; lock-free.
#pragma once

struct RecordRoute {
  bool line = true;
  bool midi = false;
  bool cd = false;
  bool mic = false;
};

void SetRecordRoute(RecordRoute route);
RecordRoute GetRecordRoute();
