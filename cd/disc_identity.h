// The disc identity, under which the disc title file keeps a disc, and the
// stored program list read back for the disc.
#pragma once

#include <string>
#include <vector>

#include "cd/cd_queries.h"

// "%02d-%02d%02d-%02d%02d-%02d%02d": the track count, the total minutes and
// seconds (minutes and seconds summed apart, then the seconds carried), the
// first track's length and the last track's length. lengths holds tracks 1 to n.
std::string FormatDiscId(const std::vector<TrackLength>& lengths);

// The entries of a stored "LIST" value: its first word is the count; of the
// numbers after it, those from 1 to trackCount that are not data tracks are
// taken, repeats kept, until count are taken or the text ends. isData: track
// number -> true for a data track (may be null). At most maxEntries are kept.
std::vector<int> ParseProgramList(const char* text, int trackCount, const int* isData, int maxEntries);
