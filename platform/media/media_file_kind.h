// SPDX-License-Identifier: GPL-3.0-or-later
// What a file named to the program holds, told from the file itself, so that
// it can go to the device that plays it: a disc image for cdaudio, a MIDI
// file for the sequencer, a sound for waveaudio. The devices' own openers
// decide: a sound is what the waveaudio device opens, a disc image what the
// cdaudio device would play as a drive.
//
// Thread: any. Reads the file's first bytes, and a disc image's sheet and the
// size of its sector file; never waits on a pipe or device (those are refused).
#pragma once

#include <string>

enum class MediaFileKind {
  None,       // nothing there, or it cannot be read; why says which
  Other,      // a file that holds none of the kinds below (or a disc image that does not play; why says so)
  Sound,      // a sound file libsndfile reads
  Midi,       // a standard MIDI file ("MThd"), or one in a RIFF "RMID" file
  DiscImage,  // a .cue sheet (by its name) with a sector file it plays from
};

// The kind; for None and Other, why is a short phrase such as "no such file"
// or "not a sound, MIDI file or disc image", fit to follow the file's name.
MediaFileKind KindOfMediaFile(const std::string& path, std::string& why);
