// Opening a disc image. Sections: reading the sheet; finding its sector file;
// opening through the private pair and checking what libcdio read.
#include "platform/media/disc_image.h"

#include <cdio/cdio.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "platform/mci/mci_errors.h"
#include "platform/media/cd_cue_sheet.h"
#include "platform/media/disc_image_pair.h"

namespace {

// Far above any real sheet (99 tracks with CD-Text fit in a few kilobytes).
constexpr off_t kMaxCueBytes = 1 << 20;

unsigned ErrnoCode(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return MCIERR_FILE_NOT_FOUND;
    case EISDIR:
      return MCIERR_FILE_IS_DIRECTORY;
    default:
      return MCIERR_FILE_UNREADABLE;
  }
}

// Opens path for reading without blocking on a pipe; 0 and the descriptor with its status, or a code.
unsigned OpenRegular(const std::string& path, int& fd, struct stat& status, std::string& why) {
  fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    const int error = errno;
    why = error == ENOENT || error == ENOTDIR ? "it does not exist" : std::strerror(error);
    return ErrnoCode(error);
  }
  if (fstat(fd, &status) != 0) {
    why = std::strerror(errno);
    close(fd);
    return MCIERR_FILE_UNREADABLE;
  }
  if (S_ISDIR(status.st_mode)) {
    why = "it is a folder";
    close(fd);
    return MCIERR_FILE_IS_DIRECTORY;
  }
  if (!S_ISREG(status.st_mode)) {
    why = "it is not a regular file";
    close(fd);
    return MCIERR_FILE_UNREADABLE;
  }
  return 0;
}

// --- reading the sheet --------------------------------------------------------

unsigned ReadSheet(const std::string& cuePath, CueSheet& sheet, std::string& why) {
  int fd = -1;
  struct stat status {};
  std::string reason;
  if (unsigned code = OpenRegular(cuePath, fd, status, reason)) {
    why = "the cue sheet " + cuePath + " cannot be opened: " + reason;
    return code;
  }
  if (status.st_size > kMaxCueBytes) {
    close(fd);
    why = "the cue sheet " + cuePath + " is too large to be one";
    return MCIERR_FILE_CORRUPT;
  }
  std::string text(static_cast<std::size_t>(status.st_size), '\0');
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      why = "the cue sheet " + cuePath + " cannot be read: " + std::strerror(errno);
      close(fd);
      return MCIERR_FILE_UNREADABLE;
    }
    if (n == 0) break;
    done += static_cast<std::size_t>(n);
  }
  close(fd);
  text.resize(done);
  std::string error;
  if (!ParseCueSheet(text, sheet, error)) {
    why = "the cue sheet " + cuePath + " is not one this drive can play: " + error;
    return MCIERR_FILE_CORRUPT;
  }
  return 0;
}

// --- finding its sector file --------------------------------------------------

std::string SectorFilePath(const std::string& cuePath, const std::string& file) {
  if (file.front() == '/') return file;
  const std::size_t slash = cuePath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? "." : cuePath.substr(0, slash == 0 ? 1 : slash);
  const std::size_t backslash = file.find_last_of('\\');
  const std::string name = backslash == std::string::npos ? file : file.substr(backslash + 1);
  return folder + (folder.back() == '/' ? "" : "/") + name;
}

unsigned CheckSectorFile(const std::string& cuePath, const CueSheet& sheet, std::string& binPath, std::string& why) {
  const std::string path = SectorFilePath(cuePath, sheet.file);
  int fd = -1;
  struct stat status {};
  std::string reason;
  if (unsigned code = OpenRegular(path, fd, status, reason)) {
    why = "the sector file \"" + sheet.file + "\" of " + cuePath + " cannot be opened (looked for " + path +
          "): " + reason;
    return code;
  }
  close(fd);
  const auto sectors = static_cast<std::uint64_t>(status.st_size) / kCueSectorBytes;
  const CueTrack& last = sheet.tracks.back();
  if (sectors <= last.start) {
    why = "the sector file " + path + " holds " + std::to_string(sectors) + " sectors, but track " +
          std::to_string(last.number) + " starts at sector " + std::to_string(last.start);
    return MCIERR_FILE_CORRUPT;
  }
  char real[PATH_MAX];
  if (realpath(path.c_str(), real) == nullptr) {
    why = "the sector file " + path + " cannot be found: " + std::strerror(errno);
    return MCIERR_FILE_NOT_FOUND;
  }
  binPath = real;
  return 0;
}

// --- opening through the private pair ---------------------------------------

bool SameTracks(const CueSheet& sheet, const CdToc& toc, std::uint64_t sectors) {
  if (toc.tracks.size() != sheet.tracks.size() || static_cast<std::uint64_t>(toc.leadout) != sectors) return false;
  for (std::size_t i = 0; i < toc.tracks.size(); ++i) {
    const CueTrack& want = sheet.tracks[i];
    const CdTrack& got = toc.tracks[i];
    if (got.number != want.number || got.start != static_cast<std::int32_t>(want.start) ||
        got.audio != (want.mode == CueTrackMode::Audio)) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool IsCueSheetPath(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'c' && (tail[2] | 0x20) == 'u' && (tail[3] | 0x20) == 'e';
}

unsigned OpenDiscImage(const std::string& cuePath, std::shared_ptr<CdDisc>& disc, std::string& why) {
  disc.reset();
  QuietCdioLog();
  CueSheet sheet;
  if (unsigned code = ReadSheet(cuePath, sheet, why)) return code;
  std::string binPath;
  if (unsigned code = CheckSectorFile(cuePath, sheet, binPath, why)) return code;

  std::string error;
  std::shared_ptr<DiscImagePair> pair = DiscImagePair::Make(sheet, binPath, error);
  if (pair == nullptr) {
    why = "the disc image " + cuePath + " cannot be prepared for reading: " + error;
    return MCIERR_FILE_UNREADABLE;
  }
  struct stat status {};
  if (stat(binPath.c_str(), &status) != 0) {
    why = "the sector file " + binPath + " went away: " + std::strerror(errno);
    return MCIERR_FILE_NOT_FOUND;
  }
  CdIo_t* handle = cdio_open(pair->CuePath().c_str(), DRIVER_BINCUE);
  const CdByteOrder order =
      sheet.byteOrder == CueByteOrder::BigEndian ? CdByteOrder::BigEndian : CdByteOrder::LittleEndian;
  if (handle == nullptr || !CdDisc::Open(handle, order, pair, disc, error)) {
    why = "the disc image " + cuePath + " cannot be read";
    return MCIERR_FILE_CORRUPT;
  }
  if (!SameTracks(sheet, disc->Toc(), static_cast<std::uint64_t>(status.st_size) / kCueSectorBytes)) {
    disc.reset();
    why = "the disc image " + cuePath + " reads back with other tracks than its cue sheet names";
    return MCIERR_FILE_CORRUPT;
  }
  why = "the disc image " + cuePath + " (" + std::to_string(sheet.tracks.size()) + " tracks in " + binPath + ")";
  return 0;
}
