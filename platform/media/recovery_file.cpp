// SPDX-License-Identifier: GPL-3.0-or-later
// The recovery file. Sections: names and headers; writing; recovery.
#include "platform/media/recovery_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/mci/mci.h"

namespace {

// 12 bytes of RIFF header, 24 of fmt chunk and 8 of data chunk header; frame 0 follows at once.
constexpr std::size_t kHeaderBytes = 44;
constexpr char kPrefix[] = "unsaved-";
constexpr char kSuffix[] = ".wav";
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "stored samples are written as a WAV holds them");

// --- names and headers ------------------------------------------------------

// "44100-16-2", "48000-32f-1": the format as the file's name carries it.
std::string FormatToken(const WaveFormat& format) {
  std::string bits = std::to_string(format.BitsPerSample());
  if (format.FormatTag() == WAVE_FORMAT_IEEE_FLOAT) bits += "f";
  return std::to_string(format.samplesPerSec) + "-" + bits + "-" + std::to_string(format.channels);
}

// Reads digits from at and leaves at on the first character not taken: "44100-16" gives 44100 and
// stops on the dash. Fails without a digit or once the value reaches 1000000, a bound that also
// keeps v from overflowing.
bool ReadNumber(const std::string& text, std::size_t& at, unsigned& value) {
  const std::size_t start = at;
  unsigned long long v = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9' && v < 1000000) v = v * 10 + (text[at++] - '0');
  value = static_cast<unsigned>(v);
  return at > start && v < 1000000;
}

// The format of a recovery file's name; false for a name of no such file.
bool FormatOfName(const std::string& name, WaveFormat& format) {
  const std::size_t prefix = sizeof kPrefix - 1;
  const std::size_t suffix = sizeof kSuffix - 1;
  if (name.size() <= prefix + suffix || name.compare(0, prefix, kPrefix) != 0 ||
      name.compare(name.size() - suffix, suffix, kSuffix) != 0) {
    return false;
  }
  std::size_t at = prefix;
  unsigned rate = 0;
  unsigned bits = 0;
  unsigned channels = 0;
  // The suffix was checked above, so the dot of ".wav" stops a number at the latest, and indexing
  // at stays inside the name. After "unsaved-", "48000-32f-1-ab12cd.wav" gives rate 48000, bits
  // 32, the float tag and 1 channel.
  if (!ReadNumber(name, at, rate) || name[at++] != '-' || !ReadNumber(name, at, bits)) return false;
  unsigned tag = WAVE_FORMAT_PCM;
  if (name[at] == 'f') {
    tag = WAVE_FORMAT_IEEE_FLOAT;
    ++at;
  }
  // The dash after the channel count is required, as it parts the count from the random
  // characters, which may be digits.
  if (name[at++] != '-' || !ReadNumber(name, at, channels) || name[at] != '-') return false;
  format.samplesPerSec = rate;
  format.channels = channels;
  return rate >= 1000 && channels >= 1 && channels <= 8 && EncodingFor(bits, tag, format.encoding);
}

void Put16(std::vector<std::uint8_t>& out, std::size_t at, unsigned v) {
  out[at] = static_cast<std::uint8_t>(v);
  out[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint64_t v) {
  for (int i = 0; i < 4; ++i) out[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

// pwrite may take only part of the data, so the loop goes on from where it stopped. A result of 0
// counts as failure, or the loop might never end.
bool PWriteAll(int fd, const void* data, std::size_t size, std::uint64_t offset) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t n = pwrite(fd, bytes, size, static_cast<off_t>(offset));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes += n;
    size -= static_cast<std::size_t>(n);
    offset += static_cast<std::uint64_t>(n);
  }
  return true;
}

// Syncing a file does not put its name on the disk; that takes a sync of its folder. Best effort:
// a failure is not reported.
void SyncFolder(const std::string& folder) {
  const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

// --- recovery ------------------------------------------------------------------

// "Recovered take 2026-12-21 14.03.07.wav" (or with " (2)" ...) from the time
// of the file's last write, linked beside it; empty when none could be made.
std::string LinkRecoveredName(const std::string& folder, const std::string& from, std::time_t written) {
  std::tm local{};
  localtime_r(&written, &local);
  char stamp[64];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H.%M.%S", &local);
  // link fails with EEXIST where rename would replace the file, so an earlier take is never
  // overwritten. A second take with the same stamp gets " (2)"; any other error ends the search.
  for (int n = 1; n < 1000; ++n) {
    std::string name = folder + "/Recovered take " + stamp;
    if (n > 1) name += " (" + std::to_string(n) + ")";
    name += ".wav";
    if (link(from.c_str(), name.c_str()) == 0) return name;
    if (errno != EEXIST) return {};
  }
  return {};
}

// One recovery file made a WAV of its own; the path, or empty.
std::string RecoverOne(const std::string& folder, const std::string& name) {
  WaveFormat format;
  if (!FormatOfName(name, format)) return {};
  const std::string path = folder + "/" + name;
  const int fd = open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  struct stat st {};
  std::string made;
  // A file its program still holds is a recording under way.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0 && fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    const std::uint64_t align = format.BlockAlign();
    // Division drops a frame cut short: 1001 bytes of sound at 4 bytes a frame give 250 frames,
    // and the odd byte is truncated below.
    const std::uint64_t frames = size > kHeaderBytes ? (size - kHeaderBytes) / align : 0;
    if (frames == 0) {
      unlink(path.c_str());
    } else {
      // Built from the name's format and the file's size; the header already in the file is not
      // consulted.
      const std::vector<std::uint8_t> header = WaveHeader(format, frames);
      // The repaired file reaches the disk before it gets its new name, and the old name goes
      // last. A stop in between leaves the sound under at least one name.
      if (ftruncate(fd, static_cast<off_t>(kHeaderBytes + frames * align)) == 0 &&
          PWriteAll(fd, header.data(), header.size(), 0) && fdatasync(fd) == 0) {
        // st was filled before the truncation and header write, so its time is still that of the
        // recording's last write.
        made = LinkRecoveredName(folder, path, st.st_mtime);
        if (!made.empty()) {
          unlink(path.c_str());
          SyncFolder(folder);
        }
      }
    }
  }
  close(fd);
  return made;
}

}  // namespace

std::vector<std::uint8_t> WaveHeader(const WaveFormat& format, std::uint64_t frames) {
  std::vector<std::uint8_t> h(kHeaderBytes, 0);
  // Beyond what 32 bits hold the sizes stay at their largest; readers then take the file's size.
  const std::uint64_t data = std::min<std::uint64_t>(frames * format.BlockAlign(), 0xFFFFFFFFu - 36);
  std::memcpy(&h[0], "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 36 bytes of header remain, plus the sound. The
  // cap on data keeps this sum within 32 bits.
  Put32(h, 4, 36 + data);
  std::memcpy(&h[8], "WAVEfmt ", 8);
  Put32(h, 16, 16);
  Put16(h, 20, format.FormatTag());
  Put16(h, 22, format.channels);
  Put32(h, 24, format.samplesPerSec);
  Put32(h, 28, format.AvgBytesPerSec());
  Put16(h, 32, format.BlockAlign());
  Put16(h, 34, format.BitsPerSample());
  std::memcpy(&h[36], "data", 4);
  Put32(h, 40, data);
  return h;
}

// --- writing ---------------------------------------------------------------------

std::unique_ptr<RecoveryFile> RecoveryFile::Create(const std::string& folder, const WaveFormat& format,
                                                   std::string* why) {
  // Reads errno, so cleanup that may change errno must save and restore it before calling this.
  auto fail = [&](const std::string& what) -> std::unique_ptr<RecoveryFile> {
    if (why != nullptr) *why = what + ": " + std::strerror(errno);
    return nullptr;
  };
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  std::string name = folder + "/" + kPrefix + FormatToken(format) + "-XXXXXX" + kSuffix;
  // Replaces the six X's inside name itself, so name holds the real path from here on.
  const int fd = mkostemps(name.data(), static_cast<int>(sizeof kSuffix - 1), O_CLOEXEC);
  if (fd < 0) return fail(folder);
  // The lock lasts as long as the open file, and the kernel drops it when the process dies.
  // RecoverOne tests for exactly this.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    const int error = errno;
    close(fd);
    unlink(name.c_str());
    errno = error;
    return fail(name);
  }
  std::unique_ptr<RecoveryFile> file(new RecoveryFile(fd, name, format));
  // flushedFrames_ starts at UINT64_MAX, which differs from 0 frames, so this first flush writes a
  // header even for an empty file.
  if (!file->Flush()) {
    const int error = errno;
    file->Remove();
    errno = error;
    return fail(name);
  }
  SyncFolder(folder);
  return file;
}

RecoveryFile::RecoveryFile(int fd, std::string path, const WaveFormat& format)
    : fd_(fd), path_(std::move(path)), format_(format) {}

RecoveryFile::~RecoveryFile() {
  if (fd_ >= 0) close(fd_);
}

bool RecoveryFile::WriteAt(std::uint64_t offset, const void* data, std::size_t size) {
  // The first failure sticks: later writes are refused, even if the disk would take them again.
  if (fd_ < 0 || failed_) return false;
  if (!PWriteAll(fd_, data, size, offset)) failed_ = true;
  return !failed_;
}

bool RecoveryFile::Write(std::uint64_t frame, const void* stored, std::size_t count) {
  const std::size_t align = format_.BlockAlign();
  const void* bytes = stored;
  if (format_.encoding == SampleEncoding::Signed24) {
    // Stored in four bytes, the value shifted up by eight: the file keeps the upper three.
    const std::size_t samples = count * format_.channels;
    packed_.resize(samples * 3);
    const auto* in = static_cast<const std::uint8_t*>(stored);
    // Skips the low byte of each little-endian value: 0x123456 is stored as 00 56 34 12, and 56 34
    // 12 goes to the file.
    for (std::size_t i = 0; i < samples; ++i) std::memcpy(&packed_[i * 3], in + i * 4 + 1, 3);
    bytes = packed_.data();
  }
  if (!WriteAt(kHeaderBytes + frame * align, bytes, count * align)) return false;
  // Writing over earlier frames must not shorten the count: 100 frames at frame 0 of a 500-frame
  // file leave it at 500.
  frames_ = std::max<std::uint64_t>(frames_, frame + count);
  return true;
}

bool RecoveryFile::Flush() {
  if (fd_ < 0 || failed_) return false;
  if (frames_ != flushedFrames_) {
    const std::vector<std::uint8_t> header = WaveHeader(format_, frames_);
    if (!WriteAt(0, header.data(), header.size())) return false;
  }
  // Runs even when the count is unchanged, since frames may have been overwritten in place. A
  // failed sync is final: a later success would not prove that the lost data arrived.
  if (fdatasync(fd_) != 0) {
    failed_ = true;
    return false;
  }
  flushedFrames_ = frames_;
  return true;
}

// The name goes while the lock is still held, so recovery cannot find the file unlocked. With fd_
// at -1, later writes and flushes return false, and a second Remove does nothing.
void RecoveryFile::Remove() {
  if (fd_ < 0) return;
  unlink(path_.c_str());
  close(fd_);
  fd_ = -1;
}

// Names are gathered before any file is handled, because RecoverOne adds and removes entries in
// the folder being read. Recovered files lack the "unsaved-" prefix, so a later run passes them
// by.
std::vector<std::string> RecoverTakes(const std::string& folder) {
  std::vector<std::string> names;
  if (DIR* dir = opendir(folder.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (std::strncmp(entry->d_name, kPrefix, sizeof kPrefix - 1) == 0) names.emplace_back(entry->d_name);
    }
    closedir(dir);
  }
  std::vector<std::string> made;
  for (const std::string& name : names) {
    if (std::string path = RecoverOne(folder, name); !path.empty()) made.push_back(std::move(path));
  }
  return made;
}
