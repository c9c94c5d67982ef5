// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/write_target.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

namespace {

// As many links as the kernel follows in one path lookup.
constexpr int kMaxLinks = 40;

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Whether the kernel lets this process follow the link, whose status is given,
// out of folder: a sticky world-writable folder holds links of many users,
// and only one of the user's own or of the folder's owner is trusted there.
bool MayFollow(const struct stat& link, const std::string& folder) {
  struct stat status {};
  if (stat(folder.c_str(), &status) != 0) return false;
  if ((status.st_mode & (S_ISVTX | S_IWOTH)) != (S_ISVTX | S_IWOTH)) return true;
  return link.st_uid == geteuid() || link.st_uid == status.st_uid;
}

}  // namespace

bool ResolveWriteTarget(const std::string& path, std::string& target, std::string& why) {
  target = path;
  for (int hops = 0; hops <= kMaxLinks; ++hops) {
    struct stat status {};
    if (lstat(target.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return true;
    if (!MayFollow(status, FolderOf(target))) {
      why = target + " is another user's link in the shared folder " + FolderOf(target) +
            "; it is not followed, and nothing was written";
      return false;
    }
    std::string link(PATH_MAX, '\0');
    const ssize_t n = readlink(target.c_str(), link.data(), link.size());
    if (n <= 0 || static_cast<std::size_t>(n) >= link.size()) {
      why = "the link " + target + " cannot be read: " + (n < 0 ? std::strerror(errno) : "it is too long");
      return false;
    }
    link.resize(static_cast<std::size_t>(n));
    if (link.front() == '/') {
      target = link;
    } else {
      const std::string folder = FolderOf(target);
      target = folder + (folder.back() == '/' ? "" : "/") + link;
    }
  }
  why = "the links from " + path + " go round in a circle or run too long";
  return false;
}
