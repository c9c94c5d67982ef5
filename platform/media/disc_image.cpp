// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a disc image. Sections: reading the sheet; finding its sector file;
// the sectors where they lie.
#include "platform/media/disc_image.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/mci/mci_errors.h"
#include "platform/media/cd_cue_sheet.h"
#include "platform/media/sound_file_disc.h"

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

}  // namespace

unsigned OpenRegularFile(const std::string& path, int& fd, struct stat& status, std::string& why) {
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

namespace {

// --- reading the sheet --------------------------------------------------------

unsigned ReadSheet(const std::string& cuePath, CueSheet& sheet, std::string& why) {
  int fd = -1;
  struct stat status {};
  std::string reason;
  if (unsigned code = OpenRegularFile(cuePath, fd, status, reason)) {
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

// Sheets written on other systems separate folders with '\\'; a name with a
// drive letter or a network share is a place on that system only.
bool NamesAnotherSystemsPlace(const std::string& file) {
  const bool driveLetter = file.size() >= 3 && std::isalpha(static_cast<unsigned char>(file[0])) && file[1] == ':' &&
                           (file[2] == '\\' || file[2] == '/');
  return driveLetter || file.rfind("\\\\", 0) == 0;
}

}  // namespace

// An absolute name as it stands; a relative one (with either separator) from
// the sheet's folder; then its bare name beside the sheet, where a sheet
// moved without its folders, or one naming a place on another system, finds it.
std::vector<std::string> CueFileCandidates(const std::string& cuePath, const std::string& file) {
  if (file.front() == '/') return {file};
  const std::size_t slash = cuePath.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : cuePath.substr(0, slash == 0 ? 1 : slash);
  if (folder.back() != '/') folder += '/';
  std::string relative = file;
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const std::size_t last = relative.find_last_of('/');
  const std::string bare = last == std::string::npos ? relative : relative.substr(last + 1);
  std::vector<std::string> candidates;
  if (!NamesAnotherSystemsPlace(file)) candidates.push_back(folder + relative);
  if (!bare.empty() && (candidates.empty() || candidates.front() != folder + bare)) candidates.push_back(folder + bare);
  return candidates;
}

namespace {

unsigned OpenSectorFile(const std::string& cuePath, const CueSheet& sheet, int& fd, std::uint64_t& sectors,
                        std::string& binPath, std::string& why) {
  const std::vector<std::string> candidates = CueFileCandidates(cuePath, sheet.file);
  unsigned code = MCIERR_FILE_NOT_FOUND;
  std::string looked;
  std::string reason = "it does not exist";
  struct stat status {};
  for (const std::string& path : candidates) {
    looked += (looked.empty() ? "" : ", then ") + path;
    code = OpenRegularFile(path, fd, status, reason);
    if (code == 0) {
      binPath = path;
      break;
    }
    // Only a file that is not there sends the search on; one that is there but unusable is the answer.
    if (code != MCIERR_FILE_NOT_FOUND) break;
  }
  if (code != 0) {
    why = "the sector file \"" + sheet.file + "\" of " + cuePath + " cannot be opened (looked for " + looked +
          "): " + reason;
    return code;
  }
  sectors = static_cast<std::uint64_t>(status.st_size) / kCueSectorBytes;
  const CueTrack& last = sheet.tracks.back();
  if (sectors <= last.start) {
    why = "the sector file " + binPath + " holds " + std::to_string(sectors) + " sectors, but track " +
          std::to_string(last.number) + " starts at sector " + std::to_string(last.start);
    close(fd);
    fd = -1;
    return MCIERR_FILE_CORRUPT;
  }
  return 0;
}

// --- the sectors where they lie ------------------------------------------------

// The disc: the sheet's tracks over the sector file, read with pread (which
// needs no lock) from the file held open, so a sheet or sector file replaced
// meanwhile changes nothing until the image is opened again.
class ImageDisc final : public CdSectorSource {
 public:
  ImageDisc(int fd, CdToc toc, CdByteOrder order, CdText text)
      : fd_(fd), toc_(std::move(toc)), order_(order), text_(std::move(text)) {}
  ~ImageDisc() override { close(fd_); }
  ImageDisc(const ImageDisc&) = delete;
  ImageDisc& operator=(const ImageDisc&) = delete;

  const CdToc& Toc() const override { return toc_; }
  CdByteOrder ByteOrder() const override { return order_; }
  CdText Text() const override { return text_; }

  bool ReadSectors(std::int32_t sector, unsigned count, std::uint8_t* bytes) override {
    if (sector < 0 || sector + static_cast<std::int64_t>(count) > toc_.leadout) return false;
    std::size_t done = 0;
    const std::size_t want = std::size_t{count} * kCueSectorBytes;
    const auto offset = static_cast<off_t>(sector) * static_cast<off_t>(kCueSectorBytes);
    while (done < want) {
      const ssize_t n = pread(fd_, bytes + done, want - done, offset + static_cast<off_t>(done));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;  // the file was cut short since it was opened
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

 private:
  const int fd_;
  const CdToc toc_;
  const CdByteOrder order_;
  const CdText text_;
};

}  // namespace

// The sheet's TITLE and PERFORMER lines as the disc's CD-Text.
CdText CueSheetText(const CueSheet& sheet) {
  CdText text;
  text.disc = {sheet.title, sheet.performer};
  for (const CueTrack& track : sheet.tracks) {
    if (!track.title.empty() || !track.performer.empty()) text.tracks[track.number] = {track.title, track.performer};
  }
  return text;
}

bool IsCueSheetPath(const std::string& path) {
  if (path.size() < 4) return false;
  const std::string tail = path.substr(path.size() - 4);
  return tail[0] == '.' && (tail[1] | 0x20) == 'c' && (tail[2] | 0x20) == 'u' && (tail[3] | 0x20) == 'e';
}

unsigned OpenDiscImage(const std::string& cuePath, std::shared_ptr<CdSectorSource>& disc, std::string& why) {
  disc.reset();
  CueSheet sheet;
  if (unsigned code = ReadSheet(cuePath, sheet, why)) return code;
  if (sheet.soundFiles) return OpenSoundFileDisc(cuePath, sheet, disc, why);
  int fd = -1;
  std::uint64_t sectors = 0;
  std::string binPath;
  if (unsigned code = OpenSectorFile(cuePath, sheet, fd, sectors, binPath, why)) return code;

  CdToc toc;
  for (const CueTrack& track : sheet.tracks) {
    toc.tracks.push_back({track.number, static_cast<std::int32_t>(track.start), track.mode == CueTrackMode::Audio});
  }
  if (sectors > kCdMaxSectors) {
    close(fd);
    why = "the sector file " + binPath + " holds " + std::to_string(sectors) + " sectors, more than a disc";
    return MCIERR_FILE_CORRUPT;
  }
  toc.leadout = static_cast<std::int32_t>(sectors);
  if (!CdTocIsSound(toc)) {
    close(fd);
    why = "the cue sheet " + cuePath + " gives no table of contents a disc can have";
    return MCIERR_FILE_CORRUPT;
  }
  const CdByteOrder order =
      sheet.byteOrder == CueByteOrder::BigEndian ? CdByteOrder::BigEndian : CdByteOrder::LittleEndian;
  disc = std::make_shared<ImageDisc>(fd, std::move(toc), order, CueSheetText(sheet));
  why = "the disc image " + cuePath + " (" + std::to_string(sheet.tracks.size()) + " tracks in " + binPath + ")";
  return 0;
}
