// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/sequencer_file.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/mci/mci_errors.h"
#include "platform/media/media_file.h"

namespace {

// Reads the whole descriptor; false on a read error.
bool ReadAll(int fd, std::vector<std::uint8_t>& bytes) {
  std::size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t n = read(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) break;  // the file shrank meanwhile: keep what is there
    at += static_cast<std::size_t>(n);
  }
  bytes.resize(at);
  return true;
}

}  // namespace

unsigned OpenMidiFile(const std::string& path, MidiSong& song) {
  int fd = -1;
  std::uint64_t size = 0;
  if (const unsigned error = OpenMediaFileForReading(path, &fd, &size); error != 0) return error;
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(static_cast<std::size_t>(size), kMaxMidiFileBytes + 1));
  const bool read = ReadAll(fd, bytes);
  close(fd);
  if (!read) return MCIERR_FILE_UNREADABLE;

  std::span<const std::uint8_t> midi(bytes);
  // The bytes read are judged, never the path a second time: the file may have changed in between.
  const bool standard = bytes.size() >= 4 && std::equal(bytes.begin(), bytes.begin() + 4, "MThd");
  if (!standard && FindRmiData(bytes, midi) != RmiResult::Found) return MCIERR_NOT_MIDI_FILE;
  if (bytes.size() > kMaxMidiFileBytes) return MCIERR_FILE_CORRUPT;
  switch (ReadMidiFile(midi, song)) {
    case MidiReadResult::Read:
      return 0;
    case MidiReadResult::NotMidi:
      return MCIERR_NOT_MIDI_FILE;
    case MidiReadResult::Unusable:
      break;
  }
  return MCIERR_FILE_CORRUPT;
}
