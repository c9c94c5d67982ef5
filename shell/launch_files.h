// SPDX-License-Identifier: GPL-3.0-or-later
// The files named to the program, on its command line, by a later start that
// hands them over, through the desktop's media controls (OpenUri) or dropped
// on the rack: each goes to the player of its kind.
//
//   a sound (anything libsndfile reads)        TAPE I (a drop: the deck it lands on)
//   a MIDI file (.mid, .rmi, or by content)    the MIDI deck
//   a .cue disc image                          the CD, for this run only
//
// A name is a path, a file:// URI, a folder (the sound and MIDI files in it,
// in name order) or an M3U playlist (its wave and MIDI entries). As a desktop
// player does with files from a file manager, the first file of each deck
// opens there and plays at once, and the deck's other files follow it as its
// current list (playlist play-next); the disc image plays on the CD. What
// cannot be opened is told in one message, and the rest opens all the same.
//
// Thread: UI thread (sorting touches only the files and may run before Qt).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/shell_state.h"

struct LaunchFiles {
  // Absolute paths, in the order named.
  std::vector<std::string> sounds;
  std::vector<std::string> midis;
  std::string discImage;  // empty: none
  // The player of the first file named: the one the media keys then drive.
  std::optional<RackPlayer> firstPlayer;

  bool Empty() const { return sounds.empty() && midis.empty() && discImage.empty(); }
};

struct LaunchFileSorting {
  LaunchFiles files;
  // One line for each name that opens nothing, as given and why:
  // "notes.txt: not a sound, MIDI file or disc image".
  std::vector<std::string> problems;
  // The paths of the names that stand for a file or a folder here (relative
  // ones made absolute, file:// URIs as paths), for a running rack to take.
  std::vector<std::string> names;
};

// Relative names are taken from the current folder, so that a running copy,
// working in another folder, finds the same files.
LaunchFileSorting SortLaunchFiles(const std::vector<std::string>& names);

// Before the rack's window is made: the panel of each file's player is
// switched on, and the disc image becomes the CD's drive for this run.
void PrepareLaunchFiles(const LaunchFiles& files);
// Once the window is up (and the disc detected): each deck's files open and
// the first plays; the disc plays; the first file's player becomes the player
// used last. Then the problems, with what could not follow a deck's first
// file, are told in one message box.
void PlayLaunchFiles(const LaunchFileSorting& sorting);
// Files given to the running rack (a later start, the media controls, a
// drop): the panels they need are switched on, a disc image becomes the CD's
// drive (the disc before is forgotten), and the files play as PlayLaunchFiles
// has them. Sounds go to soundDeck (119 TAPE I, 120 TAPE II).
void OpenLaunchFiles(const LaunchFileSorting& sorting, unsigned soundDeck);

// The one message box of the lines of what could not be opened; none for none.
void TellUnopenedFiles(const std::vector<std::string>& lines);
