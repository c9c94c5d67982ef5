// The files named to the program, on its command line or by a later start
// that hands them over: each goes to the player of its kind.
//
//   a sound (anything libsndfile reads)        TAPE I
//   a MIDI file (.mid, .rmi, or by content)    the MIDI deck
//   a .cue disc image                          the CD, for this run only
//
// One file of each kind is opened: the first one named. The others are left
// (the decks hold one file; a list of them is a playlist's work), and the
// start that was given them says so.
//
// Thread: UI thread (sorting touches only the files and may run before Qt).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shell/shell_state.h"

struct LaunchFiles {
  // Absolute paths; empty: none of that kind.
  std::string sound;
  std::string midi;
  std::string discImage;
  // The player of the first file named: the one the media keys then drive.
  std::optional<RackPlayer> firstPlayer;

  bool Empty() const { return sound.empty() && midi.empty() && discImage.empty(); }
  // The paths in the order sound, MIDI, disc image, leaving out the empty ones.
  std::vector<std::string> Paths() const;
};

struct LaunchFileSorting {
  LaunchFiles files;
  // One line each for a file left because one of its kind came first:
  // "b.wav: left, a.wav is the sound file opened".
  std::vector<std::string> notes;
  // The first file of no kind, e.g. "x.txt: not a sound, MIDI file or disc
  // image"; empty when every file has a kind. Nothing is opened then.
  std::string problem;
};

enum class FilesOfNoKind {
  Refuse,  // the command line: the first one is the problem, nothing is opened
  Skip,    // files handed over: the start that named them has checked them; one gone since is left out
};

// Relative names are taken from the current folder and given back absolute,
// so that a running copy, working in another folder, finds the same files.
LaunchFileSorting SortLaunchFiles(const std::vector<std::string>& paths,
                                  FilesOfNoKind filesOfNoKind = FilesOfNoKind::Refuse);

// Before the rack's window is made: the panel of each file's player is
// switched on, and the disc image becomes the CD's drive for this run.
void PrepareLaunchFiles(const LaunchFiles& files);
// Once the window is up: the sound is loaded on TAPE I, the MIDI file on the
// MIDI deck, and the first file's player becomes the player used last.
// Nothing starts playing.
void LoadLaunchFiles(const LaunchFiles& files);
// Files handed to the running rack: the panels they need are switched on, a
// disc image becomes the CD's drive (the disc before is forgotten), and the
// decks load as LoadLaunchFiles does.
void OpenLaunchFiles(const LaunchFiles& files);
