// SPDX-License-Identifier: GPL-3.0-or-later
// The disc identity, under which the disc title file keeps a disc.
#pragma once

#include <string>
#include <vector>

#include "cd/cd_queries.h"

// "%02d-%02d%02d-%02d%02d-%02d%02d": the track count, the total minutes and
// seconds (minutes and seconds summed apart, then the seconds carried), the
// first track's length and the last track's length. lengths holds tracks 1 to n.
std::string FormatDiscId(const std::vector<TrackLength>& lengths);
