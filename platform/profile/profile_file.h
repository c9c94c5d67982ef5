// SPDX-License-Identifier: GPL-3.0-or-later
// Reading a profile file whole, and replacing it atomically.
//
// Thread: any; both work only on the path and buffers they are given.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include <sys/stat.h>

// Larger files are no profile files: reads see their first kProfileFileLimit
// bytes, writes refuse them rather than drop the rest.
inline constexpr std::size_t kProfileFileLimit = 16u << 20;

enum class ProfileFileRead {
  Ok,
  Missing,   // nothing at the path (or a parent is not a directory)
  Failed,    // something is there but cannot be read as a regular file
  TooLarge,  // bytes holds the first kProfileFileLimit bytes only
};

// Reads the regular file at path into bytes; info receives its status as it
// was opened.
ProfileFileRead ReadProfileFile(const std::string& path, std::string& bytes, struct stat& info);

// Writes bytes to a new file beside path, flushes it to disk and renames it
// over path, so a reader sees the old file or the new one, never a part. When
// previous is given (the file being replaced), the new file gets its mode and,
// where permitted, its owner. On any failure the temporary file is removed,
// path is untouched, the result is false and why (when given) says what failed.
bool ReplaceProfileFile(const std::string& path, std::string_view bytes, const struct stat* previous,
                        std::string* why = nullptr);
