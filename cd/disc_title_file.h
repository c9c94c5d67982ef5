// SPDX-License-Identifier: GPL-3.0-or-later
// The disc title file, "jovrack.ini" in the configuration directory: for
// every disc the user has named, one section under the disc's identity with
//
//   TRACKS     the track count the titles were saved for ("%d"); the section
//              counts for a disc only when this equals the disc's track count
//   TITLE      the disc's title
//   TRACK01..  the description of each track, empty ones included
//   LENGTH     the length of the longest of these texts, as last saved
//   LIST       the program list (program_list_text.h)
//
// Texts are read whole, whatever LENGTH says (a file edited by hand may
// understate it), and written in the form of title_value.h. Every write
// replaces the file atomically and keeps every other disc's section; a write
// that cannot be made returns false and changes nothing.
//
// Thread: UI thread (as the profile calls it makes, any).
#pragma once

#include <string>
#include <string_view>

#include "platform/profile/profile_batch.h"

inline constexpr const char* kDiscTitleFileName = "jovrack.ini";

// "TRACKS"; 0 when absent, negative or no number.
int ReadTitleTrackCount(const char* discId);
// "TITLE"; empty when absent.
std::string ReadDiscTitle(const char* discId);
// "TRACK%02d" of track; empty when absent.
std::string ReadTrackText(const char* discId, int track);
// "LENGTH"; 0 when absent, negative, or larger than any text could be.
int ReadLongestTextLength(const char* discId);
// "LIST" as stored; "0" when absent.
std::string ReadProgramListValue(const char* discId);

bool WriteTitleTrackCount(const char* discId, int trackCount);
bool WriteDiscTitle(const char* discId, std::string_view title);
bool WriteTrackText(const char* discId, int track, std::string_view text);
bool WriteLongestTextLength(const char* discId, int length);
// The same into a batch of the disc title file (DiscTitleBatch), so a save
// of a disc's titles is one replacement of the file.
ProfileBatch DiscTitleBatch();
void WriteTitleTrackCount(ProfileBatch& file, const char* discId, int trackCount);
void WriteDiscTitle(ProfileBatch& file, const char* discId, std::string_view title);
void WriteTrackText(ProfileBatch& file, const char* discId, int track, std::string_view text);
void WriteLongestTextLength(ProfileBatch& file, const char* discId, int length);

// Writes "LIST" from the play order (ended by -1) while known is set; a
// program list of a disc never named lives in memory only. True when the file
// holds what it should.
bool SaveProgramList(const char* discId, bool known, const int* order);
