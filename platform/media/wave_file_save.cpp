// SPDX-License-Identifier: GPL-3.0-or-later
// Saving an element. Sections: the target; its format; leftovers of saves
// that were killed; writing and replacing; leftovers cleared at a start.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/core/config_dir.h"
#include "platform/core/file_owner.h"
#include "platform/core/write_target.h"
#include "platform/mci/mci_errors.h"
#include "platform/media/wave_file.h"

namespace {

constexpr char kSavingMark[] = ".saving-";
constexpr std::size_t kUniqueChars = 6;  // what mkostemp fills in

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string Reason(int error) { return std::strerror(error); }

// --- the target ---------------------------------------------------------------

// 0 when path may be replaced by a new file: nothing is there yet, or a regular
// file with no other name that its owner lets us write. exists and existing
// tell what is there.
unsigned CheckTarget(const std::string& path, bool& exists, struct stat& existing, std::string& why) {
  exists = lstat(path.c_str(), &existing) == 0;
  if (!exists) return 0;
  if (S_ISDIR(existing.st_mode)) {
    why = path + " is a folder";
    return MCIERR_FILE_IS_DIRECTORY;
  }
  if (!S_ISREG(existing.st_mode)) {
    why = path + " is a device, pipe or socket";
    return MCIERR_FILE_NOT_REGULAR;
  }
  if (existing.st_nlink > 1) {
    why = path + " has " + std::to_string(existing.st_nlink - 1) + " other name(s)";
    return MCIERR_FILE_HARD_LINKED;
  }
  // The folder would let a rename replace it; the file's own bits say no.
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
    const int error = errno;
    why = path + ": " + Reason(error);
    return error == EACCES || error == EPERM ? unsigned{MCIERR_FILE_WRITE_PROTECTED} : unsigned{MCIERR_FILE_WRITE};
  }
  return 0;
}

// --- its format ---------------------------------------------------------------

int SubtypeOf(SampleEncoding encoding) {
  switch (encoding) {
    case SampleEncoding::Unsigned8:
      return SF_FORMAT_PCM_U8;
    case SampleEncoding::Signed16:
      return SF_FORMAT_PCM_16;
    case SampleEncoding::Signed24:
      return SF_FORMAT_PCM_24;
    case SampleEncoding::Signed32:
      return SF_FORMAT_PCM_32;
    case SampleEncoding::Float32:
    case SampleEncoding::Count:
      break;
  }
  return SF_FORMAT_FLOAT;
}

// Fills info with the format to write; false when keep's container cannot hold
// the element's sound.
bool ChooseFormat(const WaveFormat& format, std::uint64_t dataBytes, int keep, SF_INFO& info) {
  info = SF_INFO{};
  info.channels = static_cast<int>(format.channels);
  info.samplerate = static_cast<int>(format.samplesPerSec);
  int major = keep != 0 ? (keep & SF_FORMAT_TYPEMASK) : SF_FORMAT_WAV;
  // A RIFF file cannot hold more than 4 GiB; longer recordings go to its 64-bit form.
  if (major == SF_FORMAT_WAV && dataBytes > 0xFFF00000ull) major = SF_FORMAT_RF64;
  const int endian = keep & SF_FORMAT_ENDMASK;
  // The file's own encoding where the element still has it (a file opened
  // and saved, or recorded into in its format); else the element's.
  std::vector<int> subtypes;
  if (keep != 0 && EncodingOfSubtype(keep) == format.encoding) subtypes.push_back(keep & SF_FORMAT_SUBMASK);
  subtypes.push_back(SubtypeOf(format.encoding));
  if (format.encoding == SampleEncoding::Unsigned8) subtypes.push_back(SF_FORMAT_PCM_S8);
  for (int subtype : subtypes) {
    for (int order : {endian, 0}) {
      info.format = major | subtype | order;
      if (sf_format_check(&info)) return true;
    }
  }
  return false;
}

// --- leftovers of saves that were killed ------------------------------------

// A save holds a lock on its temporary file until it is renamed; a file of
// ours with that mark and no lock is what a killed save left behind.
void RemoveStaleSaves(const std::string& directory) {
  DIR* folder = opendir(directory.c_str());
  if (folder == nullptr) return;
  const int dirFd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    const std::size_t mark = name.rfind(kSavingMark);
    if (name.size() < 2 || name[0] != '.' || mark == std::string::npos || mark == 0 ||
        name.size() != mark + std::strlen(kSavingMark) + kUniqueChars) {
      continue;
    }
    const int fd = openat(dirFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      unlinkat(dirFd, name.c_str(), 0);
    }
    close(fd);
  }
  closedir(folder);
}

// A save also leaves a note of its folder in the data folder's "saving"
// folder, locked while it runs, so the next start clears what a killed save
// left even where no later save goes to that folder. A note that cannot be
// made costs nothing but that: the save goes on.
class SaveNote {
 public:
  explicit SaveNote(const std::string& directory) {
    const std::string notes = DataDirectory() + "/saving";
    std::error_code ignored;
    std::filesystem::create_directories(DataDirectory(), ignored);
    mkdir(notes.c_str(), 0700);
    path_ = notes + "/save-XXXXXX";
    fd_ = mkostemp(path_.data(), O_CLOEXEC);
    if (fd_ < 0) return;
    if (flock(fd_, LOCK_EX) != 0 || write(fd_, directory.data(), directory.size()) != ssize_t(directory.size())) {
      Drop();
    }
  }
  ~SaveNote() { Drop(); }
  SaveNote(const SaveNote&) = delete;
  SaveNote& operator=(const SaveNote&) = delete;

 private:
  void Drop() {
    if (fd_ < 0) return;
    unlink(path_.c_str());
    close(fd_);
    fd_ = -1;
  }
  std::string path_;
  int fd_ = -1;
};

// A new temporary file beside target, locked; -1 and why when none can be made.
int MakeTemporary(const std::string& directory, const std::string& name, std::string& temporary, std::string& why) {
  for (int attempt = 0; attempt < 8; ++attempt) {
    temporary = directory + "/." + name.substr(0, 64) + kSavingMark + "XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
      why = "the folder " + directory + " cannot be written: " + Reason(errno);
      return -1;
    }
    // Another save's clean-up may have taken it between its making and the
    // lock; the name must still lead to this file.
    struct stat mine {};
    struct stat there {};
    if (flock(fd, LOCK_EX) == 0 && fstat(fd, &mine) == 0 && stat(temporary.c_str(), &there) == 0 &&
        mine.st_ino == there.st_ino && mine.st_dev == there.st_dev) {
      return fd;
    }
    close(fd);
  }
  why = "no temporary file could be kept in " + directory;
  return -1;
}

// --- writing and replacing ----------------------------------------------------

// The mode a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
  }
  return 0644;
}

enum class Written { Ok, SourceFailed, WriteFailed };

Written WriteFrames(SNDFILE* file, WaveElement& element, std::uint64_t& at) {
  const WaveFormat& format = element.Format();
  const std::uint64_t frames = element.Frames();
  constexpr std::size_t kPiece = 16384;
  std::vector<std::uint8_t> stored(kPiece * format.StoredBytesPerFrame());
  std::vector<short> shorts;
  at = 0;
  while (at < frames) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, frames - at));
    const std::size_t got = element.ReadStored(at, stored.data(), want);
    if (got == 0) return Written::SourceFailed;
    const auto n = static_cast<sf_count_t>(got);
    sf_count_t written = 0;
    switch (format.encoding) {
      case SampleEncoding::Unsigned8:
        shorts.resize(got * format.channels);
        for (std::size_t i = 0; i < shorts.size(); ++i) shorts[i] = static_cast<short>((stored[i] - 128) * 256);
        written = sf_writef_short(file, shorts.data(), n);
        break;
      case SampleEncoding::Signed16:
        written = sf_writef_short(file, reinterpret_cast<const short*>(stored.data()), n);
        break;
      case SampleEncoding::Signed24:
      case SampleEncoding::Signed32:
        written = sf_writef_int(file, reinterpret_cast<const int*>(stored.data()), n);
        break;
      case SampleEncoding::Float32:
      case SampleEncoding::Count:
        written = sf_writef_float(file, reinterpret_cast<const float*>(stored.data()), n);
        break;
    }
    if (written != n) return Written::WriteFailed;
    at += got;
  }
  return Written::Ok;
}

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes the element into the open temporary file fd; 0 or a code with why.
unsigned WriteTemporary(WaveElement& element, int fd, SF_INFO& info, bool ownFormat, const std::string& target,
                        std::string& why) {
  SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE);
  if (file == nullptr) {
    const int error = sf_error(nullptr);
    why = "libsndfile cannot write " + target + ": " + sf_error_number(error);
    return ownFormat && error != SF_ERR_SYSTEM ? unsigned{MCIERR_SAVE_FORMAT} : unsigned{MCIERR_FILE_WRITE};
  }
  std::uint64_t at = 0;
  const Written result = WriteFrames(file, element, at);
  const bool closed = sf_close(file) == 0;
  if (result == Written::SourceFailed) {
    why = "the sound could not be read at frame " + std::to_string(at) + " of " + std::to_string(element.Frames());
    return MCIERR_SOURCE_UNREADABLE;
  }
  if (result == Written::WriteFailed || !closed) {
    why = "writing beside " + target + " failed: " + Reason(errno);
    return MCIERR_FILE_WRITE;
  }
  return 0;
}

}  // namespace

unsigned SaveWaveElement(WaveElement& element, const std::string& requested, int keepFormat, int* writtenFormat,
                         std::string* why) {
  std::string ignored;
  std::string& reason = why != nullptr ? *why : ignored;
  reason.clear();
  if (requested.empty()) return MCIERR_FILENAME_REQUIRED;
  if (requested.back() == '/') {
    reason = requested + " names a folder";
    return MCIERR_FILE_IS_DIRECTORY;
  }
  std::string path;
  if (!ResolveWriteTarget(requested, path, reason)) return MCIERR_FILE_WRITE;
  bool exists = false;
  struct stat existing {};
  if (unsigned code = CheckTarget(path, exists, existing, reason)) return code;

  const WaveFormat& format = element.Format();
  SF_INFO info{};
  if (!ChooseFormat(format, element.Frames() * format.BlockAlign(), keepFormat, info)) {
    reason = path + " is in a format that cannot hold this sound";
    return MCIERR_SAVE_FORMAT;
  }

  const std::string directory = DirectoryOf(path);
  RemoveStaleSaves(directory);
  const SaveNote note(directory);
  std::string temporary;
  const int fd = MakeTemporary(directory, NameOf(path), temporary, reason);
  if (fd < 0) return MCIERR_FILE_WRITE;

  unsigned code = WriteTemporary(element, fd, info, keepFormat != 0, path, reason);
  if (code == 0) {
    bool ok = fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode()) == 0;
    ok = ok && (!exists || KeepFileOwner(fd, existing, existing.st_mode & 07777));
    ok = ok && fsync(fd) == 0;
    ok = (close(fd) == 0) && ok;
    ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) {
      reason = "replacing " + path + " failed: " + Reason(errno);
      code = MCIERR_FILE_WRITE;
    }
  } else {
    close(fd);
  }
  if (code != 0) {
    unlink(temporary.c_str());
    return code;
  }
  SyncDirectory(directory);
  if (writtenFormat != nullptr) *writtenFormat = info.format;
  return 0;
}

void RemoveKilledSaveLeftovers() {
  const std::string notes = DataDirectory() + "/saving";
  DIR* folder = opendir(notes.c_str());
  if (folder == nullptr) return;
  const int notesFd = dirfd(folder);
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name.rfind("save-", 0) != 0) continue;
    const int fd = openat(notesFd, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) continue;
    struct stat status {};
    // A note still locked is a save that runs.
    if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid() && status.st_size < 65536 &&
        flock(fd, LOCK_EX | LOCK_NB) == 0) {
      std::string directory(static_cast<std::size_t>(status.st_size), '\0');
      if (pread(fd, directory.data(), directory.size(), 0) == ssize_t(directory.size()) && !directory.empty() &&
          directory.find('\0') == std::string::npos) {
        RemoveStaleSaves(directory);
      }
      unlinkat(notesFd, name.c_str(), 0);
    }
    close(fd);
  }
  closedir(folder);
}
