/*
 * Makes a temporary folder that pairs a newly written cue sheet with a symbolic link to the sector
 * file, so the sectors are not copied. The returned object owns the folder, and both go when its
 * last holder lets go.
 */
#include "platform/media/disc_image_pair.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace {

std::string TemporaryRoot() {
  const char* tmpdir = std::getenv("TMPDIR");
  // A relative TMPDIR is passed over, as its meaning would depend on the working directory.
  return tmpdir != nullptr && tmpdir[0] == '/' ? tmpdir : "/tmp";
}

bool WriteAll(const std::string& path, const std::string& text) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      close(fd);
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  // Closing can still report a failed write, so its result counts.
  return close(fd) == 0;
}

}  // namespace

DiscImagePair::DiscImagePair(std::string directory)
    : directory_(std::move(directory)), cue_(directory_ + "/disc.cue"), bin_(directory_ + "/disc.bin") {}

DiscImagePair::~DiscImagePair() {
  unlink(cue_.c_str());
  // Removes the link, not the sector file it points to. Both names must go before rmdir, which
  // takes only an empty folder.
  unlink(bin_.c_str());
  rmdir(directory_.c_str());
}

std::shared_ptr<DiscImagePair> DiscImagePair::Make(const CueSheet& sheet, const std::string& binPath,
                                                   std::string& error) {
  std::string pattern = TemporaryRoot() + "/jov300-disc-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real folder name.
  if (mkdtemp(pattern.data()) == nullptr) {
    error = "cannot make a temporary folder in " + TemporaryRoot() + ": " + std::strerror(errno);
    return nullptr;
  }
  // Owned from here on, so the early returns below also remove the folder.
  std::shared_ptr<DiscImagePair> pair(new DiscImagePair(pattern));
  if (!WriteAll(pair->cue_, WriteCueSheet(sheet, "disc.bin"))) {
    error = "cannot write a temporary cue sheet in " + pattern + ": " + std::strerror(errno);
    return nullptr;
  }
  if (symlink(binPath.c_str(), pair->bin_.c_str()) != 0) {
    error = "cannot link the image's sectors into " + pattern + ": " + std::strerror(errno);
    return nullptr;
  }
  return pair;
}
