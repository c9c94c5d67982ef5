// SPDX-License-Identifier: GPL-3.0-or-later
// mixer.ini: where the software mixer keeps its state between runs, as a
// card's driver would. Layout (README.md):
//
//   [MASTER] Left=49152  Right=49152  Mute=OFF     (also MIDI, WAVE, CD, LINE)
//   [MIC]    Level=65535 Mute=OFF                  (mono)
//   [RECORD] LineIn=ON   MIDI=OFF  CD=OFF  MIC=OFF
//
// Thread: ReadMixerState on the UI thread (the profile functions serialise
// file access); WriteMixerStateChanges on the state writer's thread; a
// FileWatch on the thread that made it.
#pragma once

#include <sys/types.h>
#include <ctime>
#include <string>

#include "platform/mixerdev/software_mixer_state.h"

// Each value that is present and well formed (a decimal level 0..65535, ON or
// OFF) is taken from the file; every other one, and all of them when the file
// is missing or unreadable, comes from `fallback`. A mono channel's right
// side is set equal to its left one.
SoftwareMixerState ReadMixerState(const std::string& file, const SoftwareMixerState& fallback);

// Writes the keys whose values differ between `before` and `after`, all in
// one atomic replacement of the file (a temporary file flushed to disk and
// renamed over it), keeping every other line. False when it failed; the file
// is then as it was.
bool WriteMixerStateChanges(const std::string& file, const SoftwareMixerState& before, const SoftwareMixerState& after);

// current with every value that differs between before and after taken from
// after: what another process changed in the file, laid over our own state.
SoftwareMixerState MergeMixerStateChanges(const SoftwareMixerState& current, const SoftwareMixerState& before,
                                          const SoftwareMixerState& after);

// Tells one version of a file from another without reading it: an atomic
// replacement gives a new inode, an edit in place a new time or size.
struct FileSignature {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  std::timespec modified{};

  bool operator==(const FileSignature& other) const;
};

FileSignature SignatureOf(const std::string& file);

// Tells when a file may have changed, without reading it or looking at the
// clock: inotify on its directory (a write closed, a rename onto it, a
// removal). Where inotify cannot watch (the directory does not exist yet),
// it compares the file's signature with the one seen last, and tries to
// watch again at the next call.
class FileWatch {
 public:
  explicit FileWatch(std::string file);
  ~FileWatch();
  FileWatch(const FileWatch&) = delete;
  FileWatch& operator=(const FileWatch&) = delete;
  // True when the file may have changed since the last call (or since it was made).
  bool Changed();

 private:
  bool Watch();
  std::string directory_;
  std::string name_;
  std::string file_;
  int fd_ = -1;
  int watch_ = -1;
  FileSignature seen_;
};
