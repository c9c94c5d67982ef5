// SPDX-License-Identifier: GPL-3.0-or-later
// The "LIST" value of the disc title file: the program list as a blank and
// its number of entries, then a blank and the track number of each entry in
// play order (the program 5, 2, 9 is " 3 5 2 9").
//
// Thread: any; pure functions.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The value for the entries of a play order up to its end marker -1.
std::string FormatProgramList(const int* order);

// The entries of a stored value: the number at its start is the count; the
// numbers after it are taken in turn while they lie from 1 to trackCount and
// name no data track (isData: track number -> 1 for a data track, or null;
// others are passed over, repeats kept) until count are taken, the text
// ends, or maxEntries are taken. Each word is read as text-to-integer
// conversion reads it, so a value the original program wrote, or one a hand
// spoiled, reads as it did there; a count or number too large for an integer
// is held to the largest one.
std::vector<int> ReadProgramListEntries(std::string_view text, int trackCount, const int* isData, int maxEntries);
