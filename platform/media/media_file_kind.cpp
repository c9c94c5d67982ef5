// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/media_file_kind.h"

#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/mci/mci_errors.h"
#include "platform/media/disc_image.h"
#include "platform/media/media_file.h"
#include "platform/media/wave_file.h"

namespace {

// Opens the file once to learn whether it can be read and whether its first bytes are MIDI, then
// lets the disc image and wave openers try the path. The first match names the kind, and why stays
// empty for it. Failures to open are put into words here.
std::string WhyNotOpened(unsigned error) {
  switch (error) {
    case MCIERR_FILE_NOT_FOUND:
      return "no such file";
    case MCIERR_FILE_IS_DIRECTORY:
      return "a folder, not a file";
    default:
      return "cannot be read (no permission, or not a regular file)";
  }
}

bool HoldsMidi(int fd) {
  unsigned char head[12] = {};
  if (pread(fd, head, sizeof head, 0) != static_cast<ssize_t>(sizeof head)) {
    // A header alone is shorter than 12 bytes only when it is no song.
    return false;
  }
  // In the RIFF form bytes 4 to 7 hold a size that varies, so only bytes 0 to 3 and 8 to 11 are
  // compared.
  return std::memcmp(head, "MThd", 4) == 0 ||
         (std::memcmp(head, "RIFF", 4) == 0 && std::memcmp(head + 8, "RMID", 4) == 0);
}

}  // namespace

MediaFileKind KindOfMediaFile(const std::string& path, std::string& why) {
  why.clear();
  int fd = -1;
  std::uint64_t size = 0;
  if (const unsigned error = OpenMediaFileForReading(path, &fd, &size); error != 0) {
    why = WhyNotOpened(error);
    return MediaFileKind::None;
  }
  const bool midi = HoldsMidi(fd);
  close(fd);

  // A cue sheet's path settles the matter before its contents count: if the image fails to open,
  // the result is Other with the opener's problem, and MIDI and sound are not tried.
  if (IsCueSheetPath(path)) {
    std::shared_ptr<CdSectorSource> disc;
    std::string problem;
    if (OpenDiscImage(path, disc, problem) != 0) {
      why = "not a disc image that plays: " + problem;
      return MediaFileKind::Other;
    }
    return MediaFileKind::DiscImage;
  }
  if (midi) return MediaFileKind::Midi;
  std::unique_ptr<WaveElement> element;
  if (OpenWaveFile(path, element) == 0) return MediaFileKind::Sound;
  why = "not a sound, MIDI file or disc image";
  return MediaFileKind::Other;
}
