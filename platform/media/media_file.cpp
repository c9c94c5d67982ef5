// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/media_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/mci/mci_errors.h"

// Judges the path with stat before opening it, since open can block on a pipe; fd and size are
// written only on success.
unsigned OpenMediaFileForReading(const std::string& path, int* fd, std::uint64_t* size) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) {
    return (errno == ENOENT || errno == ENOTDIR || errno == ENAMETOOLONG) ? MCIERR_FILE_NOT_FOUND
                                                                          : MCIERR_FILE_UNREADABLE;
  }
  if (S_ISDIR(st.st_mode)) return MCIERR_FILE_IS_DIRECTORY;
  if (!S_ISREG(st.st_mode)) return MCIERR_FILE_UNREADABLE;
  // O_CLOEXEC keeps the descriptor from passing to programs this process later executes.
  const int opened = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (opened < 0) return MCIERR_FILE_UNREADABLE;
  *fd = opened;
  *size = static_cast<std::uint64_t>(st.st_size);
  return 0;
}
