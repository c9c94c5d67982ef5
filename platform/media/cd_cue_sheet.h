// The cue sheet of a disc image: which file holds the sectors, in which byte
// order, and where each track starts in it.
//
// Only what a virtual drive can play from one file of raw 2352-byte sectors is
// accepted: one FILE of type BINARY (little-endian samples) or MOTOROLA
// (big-endian), tracks numbered upwards by one, each AUDIO, MODE1/2352 or
// MODE2/2352 with an INDEX 01. PREGAP and POSTGAP are checked and kept but add
// no sectors: the image holds none for them, so the virtual disc follows the
// file. Of the CD-Text lines, TITLE and PERFORMER are kept, for the disc
// (before the first TRACK) and for each track, in UTF-8 (a sheet in another
// encoding is read as code page 1252); their text may be quoted or not and
// may hold quotes of its own. The other CD-Text lines (SONGWRITER,
// CDTEXTFILE, ...) are read over. Anything else is refused with the line and why.
//
// Thread: any; pure functions. The caller owns every value.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class CueByteOrder { LittleEndian, BigEndian };

enum class CueTrackMode { Audio, Mode1Raw, Mode2Raw, Count };

struct CueTrack {
  unsigned number = 0;
  CueTrackMode mode = CueTrackMode::Audio;
  std::uint32_t start = 0;  // INDEX 01, in sectors from the start of the file
  bool hasIndex0 = false;
  std::uint32_t index0 = 0;   // INDEX 00 (the pregap held in the file), when given
  std::uint32_t pregap = 0;   // PREGAP, in sectors
  std::uint32_t postgap = 0;  // POSTGAP, in sectors
  std::string title;          // TITLE, empty when not given
  std::string performer;      // PERFORMER, empty when not given
};

struct CueSheet {
  std::string file;  // the FILE name as written
  CueByteOrder byteOrder = CueByteOrder::LittleEndian;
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
// order is the caller's to apply). fileName must hold no double quote.
std::string WriteCueSheet(const CueSheet& sheet, std::string_view fileName);

// "AUDIO", "MODE1/2352", "MODE2/2352".
const char* CueTrackModeName(CueTrackMode mode);
