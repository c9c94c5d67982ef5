// SPDX-License-Identifier: GPL-3.0-or-later
// Opening a media file for reading, with the error codes media control gives
// for what can be wrong with it.
//
// Thread: any.
// Ownership: on success the caller owns the descriptor and closes it.
#pragma once

#include <cstdint>
#include <string>

// 0 with an open descriptor and the file's size; MCIERR_FILE_NOT_FOUND,
// MCIERR_FILE_IS_DIRECTORY, or MCIERR_FILE_UNREADABLE (no permission, or a
// pipe or device, which could block or never end) otherwise.
unsigned OpenMediaFileForReading(const std::string& path, int* fd, std::uint64_t* size);
