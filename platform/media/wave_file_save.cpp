#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <vector>

#include "platform/mci/mci_errors.h"
#include "platform/media/wave_file.h"

namespace {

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

// The mode a newly created file gets: 0666 less the process's umask.
mode_t NewFileMode() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(0666 & ~std::stoul(line.substr(6), nullptr, 8));
  }
  return 0644;
}

bool WriteFrames(SNDFILE* file, WaveElement& element) {
  const WaveFormat& format = element.Format();
  const std::uint64_t frames = element.Frames();
  constexpr std::size_t kPiece = 16384;
  std::vector<std::uint8_t> stored(kPiece * format.StoredBytesPerFrame());
  std::vector<short> shorts;
  std::uint64_t at = 0;
  while (at < frames) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kPiece, frames - at));
    const std::size_t got = element.ReadStored(at, stored.data(), want);
    if (got == 0) return false;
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
    if (written != n) return false;
    at += got;
  }
  return true;
}

void SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

unsigned SaveWaveElement(WaveElement& element, const std::string& path) {
  if (path.empty()) return MCIERR_FILENAME_REQUIRED;
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return MCIERR_FILE_IS_DIRECTORY;
  if (path.back() == '/') return MCIERR_FILE_IS_DIRECTORY;

  const std::size_t slash = path.rfind('/');
  const std::string directory = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temporary = directory + "/." + name + ".saving-XXXXXX";
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return MCIERR_FILE_WRITE;

  const WaveFormat& format = element.Format();
  const std::uint64_t dataBytes = element.Frames() * format.BlockAlign();
  SF_INFO info{};
  info.channels = static_cast<int>(format.channels);
  info.samplerate = static_cast<int>(format.samplesPerSec);
  // A RIFF file cannot hold more than 4 GiB; longer recordings go to its 64-bit form.
  info.format = (dataBytes > 0xFFF00000ull ? SF_FORMAT_RF64 : SF_FORMAT_WAV) | SubtypeOf(format.encoding);

  bool ok = false;
  if (SNDFILE* file = sf_open_fd(fd, SFM_WRITE, &info, SF_FALSE)) {
    ok = WriteFrames(file, element);
    ok = (sf_close(file) == 0) && ok;
  }
  ok = ok && fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode()) == 0;
  ok = ok && fsync(fd) == 0;
  ok = (close(fd) == 0) && ok;
  ok = ok && rename(temporary.c_str(), path.c_str()) == 0;
  if (!ok) {
    unlink(temporary.c_str());
    return MCIERR_FILE_WRITE;
  }
  SyncDirectory(directory);
  return 0;
}
