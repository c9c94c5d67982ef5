// mixer.ini: where the software mixer keeps its state between runs, as a
// card's driver would. Layout (README.md):
//
//   [MASTER] Left=49152  Right=49152  Mute=OFF     (also MIDI, WAVE, CD, LINE)
//   [MIC]    Level=65535 Mute=OFF                  (mono)
//   [RECORD] LineIn=ON   MIDI=OFF  CD=OFF  MIC=OFF
//
// Thread: the UI thread (the profile functions serialise file access).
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

// Writes the keys whose values differ between `before` and `after`, each
// write atomic. False when a write failed (the keys written stay written).
bool WriteMixerStateChanges(const std::string& file, const SoftwareMixerState& before, const SoftwareMixerState& after);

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

// File times tick coarsely, so an edit in place within the same tick as the
// version already read keeps its signature; a file changed this recently
// must be read again to be sure.
inline constexpr long long kSignatureSettleNanoseconds = 3'000'000'000;
bool ChangedRecently(const FileSignature& signature);
