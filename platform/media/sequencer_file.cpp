#include "platform/media/sequencer_file.h"

#include <fcntl.h>
#include <fluidsynth.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "platform/mci/mci_errors.h"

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
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    return (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) ? MCIERR_FILE_NOT_FOUND
                                                                          : MCIERR_FILE_UNREADABLE;
  }
  if (S_ISDIR(st.st_mode)) return MCIERR_FILE_IS_DIRECTORY;
  // A pipe or a device could block or never end.
  if (!S_ISREG(st.st_mode)) return MCIERR_FILE_UNREADABLE;

  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return MCIERR_FILE_UNREADABLE;
  std::vector<std::uint8_t> bytes(std::min<std::size_t>(static_cast<std::size_t>(st.st_size), kMaxMidiFileBytes + 1));
  const bool read = ReadAll(fd, bytes);
  close(fd);
  if (!read) return MCIERR_FILE_UNREADABLE;

  std::span<const std::uint8_t> midi(bytes);
  if (!fluid_is_midifile(path.c_str())) {
    if (FindRmiData(bytes, midi) != RmiResult::Found) return MCIERR_NOT_MIDI_FILE;
  }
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
