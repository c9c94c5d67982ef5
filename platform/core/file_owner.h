// SPDX-License-Identifier: GPL-3.0-or-later
// A file written anew in the place of another (a settings write, a save) is
// given the old file's owner and group, as far as the writer may.
//
// Thread: any.
#pragma once

#include <sys/stat.h>

// fd is the new file, already given mode (the old file's permission bits).
// The owner and group of previous are given to it where they are not the
// writer's own. Where the old group cannot be kept, the rights the old file
// gave its group are taken away, so that the writer's group gains no access
// the old file did not give it. False when even that failed: the new file
// must not take the old one's place then.
bool KeepFileOwner(int fd, const struct stat& previous, mode_t mode);
