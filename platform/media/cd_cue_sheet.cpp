// SPDX-License-Identifier: GPL-3.0-or-later
// The cue sheet parser. Sections: words of a line; the keyword table; one
// line at a time; the whole sheet; writing.
#include "platform/media/cd_cue_sheet.h"

#include <cassert>
#include <cstddef>
#include <cstdio>
#include <iterator>

#include "platform/core/legacy_text.h"

namespace {

// --- words of a line ----------------------------------------------------------

struct CueWord {
  // A view into the line given to SplitLine, without the quotes; it is good only as long as that
  // text lives.
  std::string_view text;
  bool quoted = false;
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Changes ASCII letters only, whatever the locale, so bytes of other characters must match
// exactly.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Upper(a[i]) != Upper(b[i])) return false;
  }
  return true;
}

// Splits a line at blanks; a word in double quotes may hold blanks. False for
// an unclosed quote or a quote inside a word.
bool SplitLine(std::string_view line, std::vector<CueWord>& words) {
  words.clear();
  std::size_t at = 0;
  while (at < line.size()) {
    if (IsBlank(line[at])) {
      ++at;
      continue;
    }
    if (line[at] == '"') {
      const std::size_t close = line.find('"', at + 1);
      if (close == std::string_view::npos) return false;
      if (close + 1 < line.size() && !IsBlank(line[close + 1])) return false;
      // An empty pair of quotes still gives a word, with empty text; File relies on this to report
      // a FILE line that names no file.
      words.push_back({line.substr(at + 1, close - at - 1), true});
      at = close + 1;
      continue;
    }
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) {
      if (line[end] == '"') return false;
      ++end;
    }
    words.push_back({line.substr(at, end - at), false});
    at = end;
  }
  return true;
}

// A decimal number of at most maxDigits digits.
bool ReadNumber(std::string_view text, std::size_t maxDigits, std::uint32_t& value) {
  // The digit limit also keeps v from overflowing: callers ask for 4 digits at most. On failure
  // value stays as it was.
  if (text.empty() || text.size() > maxDigits) return false;
  std::uint32_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<std::uint32_t>(c - '0');
  }
  value = v;
  return true;
}

// mm:ss:ff in sectors (75 a second); seconds below 60, frames below 75.
bool ReadMsf(std::string_view text, std::uint32_t& sectors) {
  const std::size_t first = text.find(':');
  if (first == std::string_view::npos) return false;
  const std::size_t second = text.find(':', first + 1);
  if (second == std::string_view::npos) return false;
  std::uint32_t m = 0, s = 0, f = 0;
  if (!ReadNumber(text.substr(0, first), 4, m) || !ReadNumber(text.substr(first + 1, second - first - 1), 2, s) ||
      !ReadNumber(text.substr(second + 1), 2, f) || s >= 60 || f >= 75) {
    return false;
  }
  // 02:10:30 gives (2 * 60 + 10) * 75 + 30 = 9780. The largest input, 9999:59:74, gives 44999999,
  // which fits 32 bits with ease. A third colon has already failed above, as a character that is
  // no digit.
  sectors = (m * 60 + s) * 75 + f;
  return true;
}

// --- the keyword table --------------------------------------------------------

enum class CueKeyword { File, Track, Index, Pregap, Postgap, Title, Performer, Ignored };

struct CueKeywordRow {
  const char* name;
  CueKeyword keyword;
};

// Of the CD-Text lines only the titles and performers are kept; the other
// CD-Text and catalogue lines are read over.
static const CueKeywordRow kKeywords[] = {
    {"FILE", CueKeyword::File},         {"TRACK", CueKeyword::Track},         {"INDEX", CueKeyword::Index},
    {"PREGAP", CueKeyword::Pregap},     {"POSTGAP", CueKeyword::Postgap},     {"REM", CueKeyword::Ignored},
    {"TITLE", CueKeyword::Title},       {"PERFORMER", CueKeyword::Performer}, {"SONGWRITER", CueKeyword::Ignored},
    {"COMPOSER", CueKeyword::Ignored},  {"ARRANGER", CueKeyword::Ignored},    {"MESSAGE", CueKeyword::Ignored},
    {"CATALOG", CueKeyword::Ignored},   {"UPC_EAN", CueKeyword::Ignored},     {"ISRC", CueKeyword::Ignored},
    {"FLAGS", CueKeyword::Ignored},     {"CDTEXTFILE", CueKeyword::Ignored},  {"DISC_ID", CueKeyword::Ignored},
    {"GENRE", CueKeyword::Ignored},     {"TOC_INFO1", CueKeyword::Ignored},   {"TOC_INFO2", CueKeyword::Ignored},
    {"SIZE_INFO", CueKeyword::Ignored},
};

struct CueModeRow {
  const char* name;
  CueTrackMode mode;
};

// CueTrackModeName uses the enum's value as the index here, so the rows must stand in the enum's
// order. The assertion below compares just the number of rows, not their order.
static const CueModeRow kModes[] = {
    {"AUDIO", CueTrackMode::Audio},
    {"MODE1/2352", CueTrackMode::Mode1Raw},
    {"MODE2/2352", CueTrackMode::Mode2Raw},
};
static_assert(std::size(kModes) == static_cast<std::size_t>(CueTrackMode::Count));

// FILE types of sound files, as people write them; what a file holds is read
// from its content, whatever its type says.
static const char* const kSoundFileTypes[] = {"WAVE", "WAV", "MP3", "AIFF", "FLAC", "OGG"};

// Modes a cue may name whose sectors are not raw 2352-byte ones.
static const char* const kCookedModes[] = {"MODE1/2048", "MODE2/2336", "MODE2/2048", "MODE2/2324",
                                           "CDG",        "CDI/2336",   "CDI/2352"};

// Ignores the case of ASCII letters. The row returned is part of the static table, so the pointer
// stays valid; an empty or unknown word gives null.
const CueKeywordRow* FindKeyword(std::string_view word) {
  for (const CueKeywordRow& row : kKeywords) {
    if (SameWord(word, row.name)) return &row;
  }
  return nullptr;
}

// The first word of a line, and in rest what follows it with the blanks around it trimmed.
std::string_view FirstWord(std::string_view line, std::string_view& rest) {
  // Quotes mean nothing here, unlike in SplitLine: from a line TITLE "A B" the word is TITLE and
  // rest is "A B" with its quotes. A blank line gives two empty views.
  std::size_t at = 0;
  while (at < line.size() && IsBlank(line[at])) ++at;
  std::size_t end = at;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::size_t from = end;
  while (from < line.size() && IsBlank(line[from])) ++from;
  std::size_t to = line.size();
  while (to > from && IsBlank(line[to - 1])) --to;
  rest = line.substr(from, to - from);
  return line.substr(at, end - at);
}

// --- one line at a time -------------------------------------------------------

class CueReader {
 public:
  // The reader writes straight into the caller's sheet, so the sheet must outlive it, and after a
  // failure it holds whatever was read up to then; ParseCueSheet empties it in that case.
  explicit CueReader(CueSheet& sheet) : sheet_(sheet) {}

  // Takes the lines in the order of the sheet, since each is checked against the state the earlier
  // ones left. After the first false the caller must stop; after the last line it calls Finish
  // once.
  bool Line(unsigned number, std::string_view line);
  bool Finish();
  const std::string& Error() const { return error_; }

 private:
  // Returns false so that a check can report and leave in one statement.
  bool Fail(const std::string& why) {
    error_ = "line " + std::to_string(line_) + ": " + why;
    return false;
  }
  bool File(const std::vector<CueWord>& words);
  bool Track(const std::vector<CueWord>& words);
  bool Index(const std::vector<CueWord>& words);
  bool Gap(const std::vector<CueWord>& words, bool pre);
  bool Text(std::string_view text, bool title);
  bool CloseTrack();
  // Needs at least one track in the sheet; callers check for that first.
  std::string TrackName() const { return "track " + std::to_string(sheet_.tracks.back().number); }

  CueSheet& sheet_;
  std::string error_;
  unsigned line_ = 0;
  bool haveFile_ = false;
  bool haveIndex1_ = false;         // of the current track
  // Starts at -1 so that INDEX 00 counts as rising; 0 or more also tells Gap that the track
  // already has an INDEX.
  int lastIndex_ = -1;              // number of the current track's last INDEX
  // Holds a usable value only while havePosition_ is true.
  std::uint32_t lastPosition_ = 0;  // of the last INDEX in the file
  bool havePosition_ = false;
  bool havePregap_ = false;
  bool havePostgap_ = false;
};

bool CueReader::Line(unsigned number, std::string_view line) {
  line_ = number;
  // A title is free text: rippers write its quotes as they come, so it is
  // read as it stands rather than split into words.
  std::string_view rest;
  // This must come before SplitLine, which would refuse a title such as 12" Mix for its stray
  // quote.
  if (const CueKeywordRow* row = FindKeyword(FirstWord(line, rest));
      row != nullptr && (row->keyword == CueKeyword::Title || row->keyword == CueKeyword::Performer)) {
    return Text(rest, row->keyword == CueKeyword::Title);
  }
  std::vector<CueWord> words;
  if (!SplitLine(line, words)) return Fail("a double quote is not closed or stands inside a word");
  if (words.empty()) return true;
  if (words[0].quoted) return Fail("a line must start with a keyword");
  if (const CueKeywordRow* row = FindKeyword(words[0].text); row != nullptr) {
    switch (row->keyword) {
      case CueKeyword::File:
        return File(words);
      case CueKeyword::Track:
        return Track(words);
      case CueKeyword::Index:
        return Index(words);
      case CueKeyword::Pregap:
        return Gap(words, true);
      case CueKeyword::Postgap:
        return Gap(words, false);
      // Titles and performers have already returned above; their cases stand here so that the
      // switch names every keyword.
      case CueKeyword::Title:
      case CueKeyword::Performer:
      case CueKeyword::Ignored:
        return true;
    }
  }
  // Cut to 40 characters so that a file that is no cue sheet cannot put a huge line into the
  // message.
  return Fail("unknown keyword \"" + std::string(words[0].text.substr(0, 40)) + "\"");
}

bool CueReader::File(const std::vector<CueWord>& words) {
  if (words.size() != 3) return Fail("FILE needs a file name and a file type");
  if (words[1].text.empty()) return Fail("FILE names no file");
  const std::string_view type = words[2].text;
  bool sound = false;
  for (const char* name : kSoundFileTypes) sound = sound || SameWord(type, name);
  const bool raw = SameWord(type, "BINARY") || SameWord(type, "MOTOROLA");
  if (!sound && !raw) {
    return Fail("FILE type " + std::string(type.substr(0, 20)) +
                " is not supported: the image must hold raw sectors (BINARY or MOTOROLA) or sound files (WAVE, MP3, "
                "AIFF, FLAC)");
  }
  // The first FILE may be of either kind. A later one passes only when it and the ones before it
  // are sound files, so soundFiles holds for the whole sheet.
  if (haveFile_ && (raw || !sheet_.soundFiles)) {
    return Fail(sheet_.soundFiles ? "a FILE of raw sectors among sound files"
                                  : "a second FILE: an image of raw sectors must be one file");
  }
  if (raw) sheet_.byteOrder = SameWord(type, "MOTOROLA") ? CueByteOrder::BigEndian : CueByteOrder::LittleEndian;
  // Keeps the first name only; files below takes every name in order, and the tracks refer to it
  // by position.
  if (!haveFile_) sheet_.file = std::string(words[1].text);
  sheet_.soundFiles = sound;
  sheet_.files.emplace_back(words[1].text);
  haveFile_ = true;
  // Places in the new file count from its own start.
  havePosition_ = false;
  return true;
}

bool CueReader::Track(const std::vector<CueWord>& words) {
  if (!haveFile_) return Fail("TRACK before FILE");
  if (words.size() != 3) return Fail("TRACK needs a number and a mode");
  std::uint32_t number = 0;
  if (!ReadNumber(words[1].text, 2, number) || number < 1 || number > kCueMaxTracks) {
    return Fail("TRACK number must be 1 to 99");
  }
  if (!sheet_.tracks.empty()) {
    // The track before is checked here, while haveIndex1_ still speaks of it; the resets at the
    // end of this method wipe that.
    if (!CloseTrack()) return false;
    // The first track may bear any number from 1 to 99, but from there on each must be one higher:
    // 5 may be followed by 6, not by 7.
    if (number != sheet_.tracks.back().number + 1) {
      return Fail("TRACK " + std::to_string(number) + " does not follow track " +
                  std::to_string(sheet_.tracks.back().number));
    }
  }
  CueTrack track;
  track.number = number;
  bool known = false;
  for (const CueModeRow& row : kModes) {
    if (SameWord(words[2].text, row.name)) {
      track.mode = row.mode;
      known = true;
    }
  }
  if (known && sheet_.soundFiles && track.mode != CueTrackMode::Audio) {
    return Fail("track " + std::to_string(number) + " is " + CueTrackModeName(track.mode) +
                ": a sound file holds audio tracks only");
  }
  if (!known) {
    // Known but unsupported modes get a message of their own, so the user learns that the image is
    // the wrong kind rather than that the line is misspelt.
    for (const char* cooked : kCookedModes) {
      if (SameWord(words[2].text, cooked)) {
        return Fail("track " + std::to_string(number) + " is " + cooked +
                    ": only images of raw 2352-byte sectors are supported");
      }
    }
    return Fail("unknown track mode \"" + std::string(words[2].text.substr(0, 20)) + "\"");
  }
  sheet_.tracks.push_back(track);
  // Only what belongs to one track is reset. havePosition_ and lastPosition_ carry on, because the
  // tracks of one file share its time line and a new track may not point back before the last
  // INDEX.
  haveIndex1_ = false;
  lastIndex_ = -1;
  havePregap_ = false;
  havePostgap_ = false;
  return true;
}

bool CueReader::Index(const std::vector<CueWord>& words) {
  if (sheet_.tracks.empty()) return Fail("INDEX before TRACK");
  if (words.size() != 3) return Fail("INDEX needs a number and a position mm:ss:ff");
  std::uint32_t number = 0;
  if (!ReadNumber(words[1].text, 2, number)) return Fail("INDEX number must be 0 to 99");
  std::uint32_t position = 0;
  if (!ReadMsf(words[2].text, position))
    return Fail("INDEX position must be mm:ss:ff (seconds below 60, frames below 75)");
  // A number may not repeat, but it may skip: a track can start with INDEX 01 and have no INDEX
  // 00.
  if (static_cast<int>(number) <= lastIndex_) return Fail("INDEX numbers of " + TrackName() + " must rise");
  if (number > 1 && !haveIndex1_)
    return Fail("INDEX " + std::to_string(number) + " of " + TrackName() + " before its INDEX 01");
  // Equal positions pass, so INDEX 00 and INDEX 01 of a track may name the same place.
  if (havePosition_ && position < lastPosition_) {
    return Fail("INDEX " + std::to_string(number) + " of " + TrackName() + " lies before the INDEX above it");
  }
  // There is at least one file here: Track refuses to add a track before a FILE.
  const std::size_t file = sheet_.files.size() - 1;
  // The new track is already the last in the list, so the one before it is at size - 2. Starts are
  // compared only within one file, where an equal start would leave the earlier track without a
  // single sector.
  if (number == 1 && sheet_.tracks.size() > 1) {
    const CueTrack& before = sheet_.tracks[sheet_.tracks.size() - 2];
    if (before.file == file && position <= before.start)
      return Fail(TrackName() + " starts where the track before it starts");
  }
  CueTrack& track = sheet_.tracks.back();
  // A FILE line may stand between INDEX 00 and INDEX 01, so each keeps the file it was read under.
  // Numbers above 1 are checked like the others but not stored.
  if (number == 0) {
    track.hasIndex0 = true;
    track.index0 = position;
    track.index0File = file;
  } else if (number == 1) {
    track.start = position;
    track.file = file;
    haveIndex1_ = true;
  }
  lastIndex_ = static_cast<int>(number);
  lastPosition_ = position;
  havePosition_ = true;
  return true;
}

bool CueReader::Gap(const std::vector<CueWord>& words, bool pre) {
  const char* name = pre ? "PREGAP" : "POSTGAP";
  if (sheet_.tracks.empty()) return Fail(std::string(name) + " before TRACK");
  if (words.size() != 2) return Fail(std::string(name) + " needs a length mm:ss:ff");
  std::uint32_t length = 0;
  if (!ReadMsf(words[1].text, length)) return Fail(std::string(name) + " length must be mm:ss:ff");
  CueTrack& track = sheet_.tracks.back();
  if (pre) {
    // Any INDEX, even 00, sets lastIndex_ to 0 or more and so ends the place where a PREGAP may
    // stand.
    if (havePregap_ || lastIndex_ >= 0)
      return Fail("PREGAP of " + TrackName() + " must come once, before its INDEX lines");
    track.pregap = length;
    havePregap_ = true;
  } else {
    if (havePostgap_ || !haveIndex1_) return Fail("POSTGAP of " + TrackName() + " must come once, after its INDEX 01");
    track.postgap = length;
    havePostgap_ = true;
  }
  return true;
}

bool CueReader::Text(std::string_view text, bool title) {
  // Takes off one outer pair only, so "12" Mix" becomes 12" Mix. The size check keeps a lone quote
  // from being counted as both ends.
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
  // Lines before the first TRACK speak of the whole disc, later ones of the latest track. A
  // repeated line replaces the earlier text.
  std::string& field = sheet_.tracks.empty() ? (title ? sheet_.title : sheet_.performer)
                                             : (title ? sheet_.tracks.back().title : sheet_.tracks.back().performer);
  field = TextAsUtf8(text);
  return true;
}

bool CueReader::CloseTrack() {
  if (!haveIndex1_) return Fail(TrackName() + " has no INDEX 01");
  return true;
}

// Only the last track still needs its INDEX 01 checked, as Track did so for each one before it.
// The result rests on error_ being empty on entry, so this must not follow a failed Line.
bool CueReader::Finish() {
  // What is missing at the end belongs to no line.
  if (!haveFile_)
    error_ = "no FILE line: this is not a cue sheet";
  else if (sheet_.tracks.empty())
    error_ = "no TRACK line";
  else if (!haveIndex1_)
    error_ = TrackName() + " has no INDEX 01";
  return error_.empty();
}

}  // namespace

// --- the whole sheet ----------------------------------------------------------

bool ParseCueSheet(std::string_view text, CueSheet& sheet, std::string& error) {
  sheet = CueSheet{};
  error.clear();
  if (text.find('\0') != std::string_view::npos) {
    error = "the file holds NUL bytes: it is not a cue sheet";
    return false;
  }
  // The UTF-8 byte order mark would otherwise stick to the first keyword and make it unknown.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  CueReader reader(sheet);
  unsigned number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A last line without a newline is read too: end is then npos, substr takes all that is left,
    // and text becomes empty, which ends the loop.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // Blank lines are counted as well, so the number in a message matches what an editor shows.
    if (!reader.Line(++number, line)) {
      error = reader.Error();
      sheet = CueSheet{};
      return false;
    }
  }
  if (!reader.Finish()) {
    error = reader.Error();
    sheet = CueSheet{};
    return false;
  }
  return true;
}

// --- writing ------------------------------------------------------------------

const char* CueTrackModeName(CueTrackMode mode) {
  assert(mode < CueTrackMode::Count);
  return kModes[static_cast<std::size_t>(mode)].name;
}

std::string WriteCueSheet(const CueSheet& sheet, std::string_view fileName) {
  // SplitLine knows no escape for a double quote, so a name holding one could not be read back.
  // Sound file sheets are excluded because the one FILE line written is always BINARY.
  assert(fileName.find('"') == std::string_view::npos && !sheet.soundFiles);
  std::string text = "FILE \"" + std::string(fileName) + "\" BINARY\n";
  char line[64];
  for (const CueTrack& track : sheet.tracks) {
    std::snprintf(line, sizeof line, "  TRACK %02u %s\n", track.number, CueTrackModeName(track.mode));
    text += line;
    const std::uint32_t s = track.start;
    // The reverse of ReadMsf: 9780 sectors are 130 seconds and 30 frames, written as 02:10:30.
    // Minutes beyond 99 simply take more digits, which ReadMsf accepts up to four.
    std::snprintf(line, sizeof line, "    INDEX 01 %02u:%02u:%02u\n", s / 75 / 60, s / 75 % 60, s % 75);
    text += line;
  }
  return text;
}
