// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/sequencer_soundfont.h"

#include <algorithm>
#include <bitset>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "platform/core/config_dir.h"
#include "platform/mci/mci_text.h"

#if JOV_HAVE_PROFILE
#include "platform/profile/profile.h"
#endif

namespace {

// Used only as a late tie-break in Better, between fonts of equal coverage and sample size.
constexpr const char* kSystemChoice = "default-GM.sf2";

// The General MIDI sets known by name, in the written order of preference
// among full sets: the recommended set before any other, the small set after
// every other. A full set not named here stands between them.
enum class Standing { Recommended, Unknown, Fallback };
struct KnownSoundFont {
  const char* name;
  Standing standing;
};
static const KnownSoundFont kKnownSoundFonts[] = {
    {kRecommendedSoundFont, Standing::Recommended},
    {kFallbackSoundFont, Standing::Fallback},
};

// Names must match exactly, including case. The result is compared with <, so the order of the
// Standing values is the order of preference.
Standing StandingOf(const std::string& name) {
  for (const KnownSoundFont& known : kKnownSoundFonts) {
    if (name == known.name) return known.standing;
  }
  return Standing::Unknown;
}

// path is read and replaced only under mutex, by CurrentFolder and SetSoundFontFolder.
struct Folder {
  std::mutex mutex;
  std::string path = kSystemSoundFontFolder;
};

// Built on first use, which C++ makes safe when several threads arrive at once.
Folder& TheFolder() {
  static Folder folder;
  return folder;
}

// An empty result means that no font is named, which is also the answer of a build without the
// profile code.
std::string ReadSoundFontSetting() {
#if JOV_HAVE_PROFILE
  const std::string settings = ConfigDirectory() + "/jov.ini";
  char buffer[4096];  // a path, whole up to the system's limit
  GetPrivateProfileString("Devices", "SoundFont", "", buffer, sizeof buffer, settings.c_str());
  return SoundFontSettingPath(buffer);
#else
  return {};
#endif
}

// The size check keeps the subtraction from wrapping and rejects a file called just ".sf2".
bool IsSoundFontName(const std::string& name) {
  return name.size() > 4 && EqualsIgnoringCase(std::string_view(name).substr(name.size() - 4), ".sf2");
}

// --- the headers of a SoundFont ---------------------------------------------

constexpr std::size_t kPresetHeaderSize = 38;
// More presets than a 16-bit index can name is no SoundFont.
constexpr std::uint64_t kLongestPresetList = kPresetHeaderSize * 65536;

// Put together byte by byte, so neither the machine's byte order nor the alignment of p matters.
std::uint32_t Little32(const unsigned char* p) {
  return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}
unsigned Little16(const unsigned char* p) { return unsigned{p[0]} | (unsigned{p[1]} << 8); }

// size is cut to the enclosing range, so walking and reading stay inside it even when the header
// claims more.
struct Chunk {
  char id[4];
  std::uint64_t body;  // offset of its body
  std::uint64_t size;  // what the file holds of it
  bool whole;          // the file holds all the chunk says it has
};

// The chunk at offset, if its header lies before end; false at the end or a fault.
bool ReadChunk(std::ifstream& in, std::uint64_t offset, std::uint64_t end, Chunk& chunk) {
  // Also guarantees that end - chunk.body below cannot wrap.
  if (offset + 8 > end) return false;
  unsigned char header[8];
  in.seekg(static_cast<std::streamoff>(offset));
  // Leaves the stream at the first byte of the body; SurveySoundFont relies on this when it reads
  // a list's type without seeking.
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  std::memcpy(chunk.id, header, 4);
  chunk.body = offset + 8;
  const std::uint64_t declared = Little32(header + 4);
  // A chunk that declares 1000 bytes with 600 left gets size 600 and whole false.
  chunk.size = std::min<std::uint64_t>(declared, end - chunk.body);
  chunk.whole = chunk.size == declared;
  return true;
}

bool Is(const char (&id)[4], const char* name) { return std::memcmp(id, name, 4) == 0; }

// The presets of a "phdr" chunk, without its closing record. A list cut short
// or of broken records is no font a synthesizer loads.
void ReadPresets(std::ifstream& in, const Chunk& phdr, SoundFontSurvey& survey) {
  // The smallest valid list is 76 bytes: one preset and the closing record. On a refusal the
  // survey keeps its values.
  if (!phdr.whole || phdr.size % kPresetHeaderSize != 0 || phdr.size < 2 * kPresetHeaderSize ||
      phdr.size > kLongestPresetList) {
    return;
  }
  std::vector<unsigned char> records(static_cast<std::size_t>(phdr.size));
  in.seekg(static_cast<std::streamoff>(phdr.body));
  if (!in.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(records.size()))) return;
  // A set of bits, so a program that several presets share is counted once.
  std::bitset<128> programs;
  const std::size_t count = records.size() / kPresetHeaderSize - 1;
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* record = records.data() + i * kPresetHeaderSize;
    // A record starts with a 20-byte name, followed by the preset number and the bank. Bank 0
    // holds the melodic programs, bank 128 the drums.
    const unsigned program = Little16(record + 20);
    const unsigned bank = Little16(record + 22);
    if (bank == 0 && program < 128) programs.set(program);
    if (bank == 128) survey.drums = true;
  }
  survey.soundFont = count > 0;
  survey.melodicPrograms = static_cast<int>(programs.count());
}

// --- ranking ------------------------------------------------------------------

struct Ranked {
  std::string path;
  std::string name;
  SoundFontSurvey survey;
};

bool FullSet(const SoundFontSurvey& s) { return s.melodicPrograms == 128 && s.drums; }

// The sort order, best first; each test decides only when the ones before it tie. Known names
// count only among full sets. Otherwise coverage rules: 128 programs without drums (128) beat 100
// with drums (101). The final comparison of names makes the result independent of the order in
// which the folder lists its files.
bool Better(const Ranked& a, const Ranked& b) {
  const SoundFontSurvey& x = a.survey;
  const SoundFontSurvey& y = b.survey;
  if (x.soundFont != y.soundFont) return x.soundFont;
  if (FullSet(x) != FullSet(y)) return FullSet(x);
  if (FullSet(x) && StandingOf(a.name) != StandingOf(b.name)) return StandingOf(a.name) < StandingOf(b.name);
  const int coverageX = x.melodicPrograms + (x.drums ? 1 : 0);
  const int coverageY = y.melodicPrograms + (y.drums ? 1 : 0);
  if (coverageX != coverageY) return coverageX > coverageY;
  if (x.sampleBytes != y.sampleBytes) return x.sampleBytes > y.sampleBytes;
  if ((a.name == kSystemChoice) != (b.name == kSystemChoice)) return a.name == kSystemChoice;
  return a.name < b.name;
}

// Follows links, so two names of one file compare equal. If that fails, the path stands as it was
// given.
std::filesystem::path RealPath(const std::string& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::weakly_canonical(path, error);
  return error ? std::filesystem::path(path) : real;
}

}  // namespace

// Reads only headers and the preset list, never the sample data. A file that cannot be read or is
// no "sfbk" RIFF file gives the default survey, which Better ranks by the same rules.
SoundFontSurvey SurveySoundFont(const std::string& path) {
  SoundFontSurvey survey;
  std::error_code error;
  const std::uint64_t size = std::filesystem::file_size(path, error);
  std::ifstream in(path, std::ios::binary);
  if (error || !in) return survey;
  unsigned char head[12];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head, "RIFF", 4) != 0 ||
      std::memcmp(head + 8, "sfbk", 4) != 0) {
    return survey;
  }
  // Bytes after the RIFF chunk are ignored, and a size larger than the file is cut to it. The sum
  // is made in 64 bits, so a size near the 32-bit limit cannot wrap.
  const std::uint64_t end = std::min<std::uint64_t>(size, 8 + std::uint64_t{Little32(head + 4)});
  Chunk list;
  // Chunks are padded to an even length: a body at 20 with size 5 is followed by the next header
  // at 26. Every step passes at least a header, so the walk ends.
  for (std::uint64_t at = 12; ReadChunk(in, at, end, list); at = list.body + list.size + (list.size & 1)) {
    char type[4];
    if (!Is(list.id, "LIST") || list.size < 4 || !in.read(type, 4)) continue;
    const std::uint64_t listEnd = list.body + list.size;
    Chunk sub;
    // The first chunk of a list follows its 4-byte type.
    for (std::uint64_t inner = list.body + 4; ReadChunk(in, inner, listEnd, sub);
         inner = sub.body + sub.size + (sub.size & 1)) {
      // sub.size is what the file really holds, so a truncated font gets no credit for missing
      // samples.
      if (Is(type, "sdta") && (Is(sub.id, "smpl") || Is(sub.id, "sm24"))) survey.sampleBytes += sub.size;
      if (Is(type, "pdta") && Is(sub.id, "phdr")) ReadPresets(in, sub, survey);
    }
  }
  return survey;
}

std::string NamedSoundFont() { return ReadSoundFontSetting(); }

std::string SoundFontSettingPath(const std::string& value) {
  // A value with a slash is taken as a path; a bare name is looked up in the configuration
  // directory. Empty stays empty, so "none named" does not turn into a directory.
  if (value.empty() || value.find('/') != std::string::npos) return value;
  return ConfigDirectory() + "/" + value;
}

std::vector<std::string> RankedSoundFonts(const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<Ranked> fonts;
  std::error_code error;
  // A folder that cannot be opened gives an empty list, and an error on the way ends the scan with
  // the fonts found so far.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    // Separate from error, so one entry that cannot be examined is skipped without ending the
    // scan.
    std::error_code statError;
    if (IsSoundFontName(name) && fs::is_regular_file(it->path(), statError)) {
      const std::string path = folder + "/" + name;
      fonts.push_back({path, name, SurveySoundFont(path)});
    }
  }
  std::sort(fonts.begin(), fonts.end(), Better);
  // The system's choice is usually a link to one of the others: each file once.
  std::vector<std::string> paths;
  std::vector<fs::path> seen;
  for (Ranked& font : fonts) {
    fs::path real = RealPath(font.path);
    // The list is already sorted, so the name that survives is the best ranked of those leading to
    // the same file.
    if (std::find(seen.begin(), seen.end(), real) != seen.end()) continue;
    seen.push_back(std::move(real));
    paths.push_back(std::move(font.path));
  }
  return paths;
}

// Returns a copy, so the slow survey of the files runs without the lock.
std::string CurrentFolder() {
  Folder& shared = TheFolder();
  std::lock_guard lock(shared.mutex);
  return shared.path;
}

std::vector<std::string> InstalledSoundFonts() { return RankedSoundFonts(CurrentFolder()); }

std::vector<std::string> SoundFontCandidates() {
  const std::string folder = CurrentFolder();
  std::vector<std::string> paths;
  std::string named = ReadSoundFontSetting();
  const std::filesystem::path namedReal = RealPath(named);
  // The named font goes first whatever its rank, and without a check that it exists.
  if (!named.empty()) paths.push_back(std::move(named));
  for (std::string& path : RankedSoundFonts(folder)) {
    // Paths are compared after following links, so the named font is not offered a second time
    // under another name.
    if (!paths.empty() && RealPath(path) == namedReal) continue;
    paths.push_back(std::move(path));
  }
  return paths;
}

std::string SetSoundFontFolder(std::string folder) {
  Folder& shared = TheFolder();
  std::lock_guard lock(shared.mutex);
  // The swap leaves the former folder in the parameter, which is returned so that a caller can put
  // it back.
  std::swap(shared.path, folder);
  return folder;
}
