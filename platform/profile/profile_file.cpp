// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include "platform/core/file_owner.h"

namespace {

// Hidden temporary names stay short enough for any file-name limit.
constexpr std::size_t kTempBaseMax = 64;

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  // Closes now, so a failing close (a late write error) can be seen.
  bool Close() {
    const int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0;
  }

 private:
  int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string BaseOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes the rename itself durable; a failure here loses nothing already
// renamed, so it is not reported.
void SyncDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

ProfileFileRead ReadProfileFile(const std::string& path, std::string& bytes, struct stat& info) {
  bytes.clear();
  // O_NONBLOCK keeps a FIFO at the path from stalling the open; it is refused below.
  FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.get() < 0) {
    return (errno == ENOENT || errno == ENOTDIR) ? ProfileFileRead::Missing : ProfileFileRead::Failed;
  }
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return ProfileFileRead::Failed;

  const std::size_t expected = static_cast<std::size_t>(info.st_size);
  bytes.resize(expected < kProfileFileLimit ? expected : kProfileFileLimit);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() >= kProfileFileLimit + 1) break;
      // The file may have grown since fstat; one byte past the limit tells
      // a file that is too large from one that ends exactly there.
      bytes.resize(bytes.size() + 4096 < kProfileFileLimit + 1 ? bytes.size() + 4096 : kProfileFileLimit + 1);
    }
    const ssize_t n = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (n < 0) {
      if (errno == EINTR) continue;
      bytes.clear();
      return ProfileFileRead::Failed;
    }
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  if (filled > kProfileFileLimit) {
    bytes.resize(kProfileFileLimit);
    return ProfileFileRead::TooLarge;
  }
  bytes.resize(filled);
  return ProfileFileRead::Ok;
}

bool ReplaceProfileFile(const std::string& path, std::string_view bytes, const struct stat* previous,
                        std::string* why) {
  static std::atomic<unsigned> counter{0};
  auto failed = [&](const char* what) {
    if (why != nullptr) *why = std::string(what) + ": " + std::strerror(errno);
    return false;
  };
  const std::string dir = DirectoryOf(path);
  const std::string prefix = dir + "/." + BaseOf(path).substr(0, kTempBaseMax) + "." + std::to_string(::getpid()) + ".";
  std::string temp;
  int raw = -1;
  for (int attempt = 0; attempt < 16 && raw < 0; ++attempt) {
    temp = prefix + std::to_string(counter.fetch_add(1)) + ".tmp";
    // 0666 lets the process's umask decide the mode of a new file.
    raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
    if (raw < 0 && errno != EEXIST) return failed(("the folder " + dir + " cannot be written").c_str());
  }
  if (raw < 0) return failed(("no new file can be made in " + dir).c_str());
  FileDescriptor fd(raw);

  bool ok = true;
  if (previous != nullptr) {
    ok = ::fchmod(fd.get(), previous->st_mode & 0777) == 0;
    ok = ok && KeepFileOwner(fd.get(), *previous, previous->st_mode & 0777);
  }
  ok = ok && WriteAll(fd.get(), bytes);
  ok = ok && ::fsync(fd.get()) == 0;
  ok = fd.Close() && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    failed(("writing the new file beside " + path + " failed").c_str());
    ::unlink(temp.c_str());
    return false;
  }
  SyncDirectory(dir);
  return true;
}
