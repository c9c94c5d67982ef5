// SPDX-License-Identifier: GPL-3.0-or-later
// The cue sheet of a disc image: the files that hold the sound, and where
// each track starts in them.
//
// Two kinds of sheet are accepted:
// - one FILE of raw 2352-byte sectors, of type BINARY (little-endian samples)
//   or MOTOROLA (big-endian), with tracks AUDIO, MODE1/2352 or MODE2/2352;
// - FILE lines of sound files (type WAVE, MP3, AIFF or FLAC as people write
//   them, also WAV and OGG; the type says nothing of what the file holds,
//   which is read by its content): one file per track or one for the album
//   or any mix, tracks AUDIO only. An INDEX gives a place in the file of the
//   FILE line above it, so a track's INDEX 00 may lie at the end of the file
//   before its INDEX 01's.
// Tracks are numbered upwards by one, each with an INDEX 01; within a file
// the INDEX places rise. PREGAP and POSTGAP are checked and kept but add no
// sectors: the files hold none for them, so the virtual disc follows the
// files. Of the CD-Text lines, TITLE and PERFORMER are kept, for the disc
// (before the first TRACK) and for each track, in UTF-8 (a sheet in another
// encoding is read as code page 1252); their text may be quoted or not and
// may hold quotes of its own. The other CD-Text lines (SONGWRITER,
// CDTEXTFILE, ...) are read over. Anything else is refused with the line and why.
//
// Thread: any; pure functions. The caller owns every value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class CueByteOrder { LittleEndian, BigEndian };

enum class CueTrackMode { Audio, Mode1Raw, Mode2Raw, Count };

struct CueTrack {
  unsigned number = 0;
  CueTrackMode mode = CueTrackMode::Audio;
  std::uint32_t start = 0;  // INDEX 01, in sectors from the start of its file
  std::size_t file = 0;     // the file INDEX 01 lies in: an index of CueSheet::files
  bool hasIndex0 = false;
  std::uint32_t index0 = 0;    // INDEX 00 (the pregap held in a file), when given
  std::size_t index0File = 0;  // the file INDEX 00 lies in
  std::uint32_t pregap = 0;    // PREGAP, in sectors
  std::uint32_t postgap = 0;   // POSTGAP, in sectors
  std::string title;           // TITLE, empty when not given
  std::string performer;       // PERFORMER, empty when not given
};

struct CueSheet {
  std::string file;                                     // the first FILE name as written: an image's sector file
  std::vector<std::string> files;                       // every FILE name as written, in order
  bool soundFiles = false;                              // the FILE lines are sound files, not raw sectors
  CueByteOrder byteOrder = CueByteOrder::LittleEndian;  // of raw sectors
  std::vector<CueTrack> tracks;
  std::string title;      // the disc's TITLE
  std::string performer;  // the disc's PERFORMER
};

inline constexpr std::uint32_t kCueSectorBytes = 2352;
inline constexpr unsigned kCueMaxTracks = 99;

// Parses text; on failure returns false and error says where and why
// ("line 4: INDEX 01 of track 2 comes before track 1's").
bool ParseCueSheet(std::string_view text, CueSheet& sheet, std::string& error);

// A cue sheet of the same tracks for fileName, in the plain form every reader
// takes: FILE, TRACK and INDEX 01 lines only, the file always BINARY (the byte
// order is the caller's to apply). For a sheet of raw sectors only; fileName
// must hold no double quote.
std::string WriteCueSheet(const CueSheet& sheet, std::string_view fileName);

// "AUDIO", "MODE1/2352", "MODE2/2352".
const char* CueTrackModeName(CueTrackMode mode);
