// SPDX-License-Identifier: GPL-3.0-or-later
// The SoundFont loudness. Sections: a font's identity; the cache file;
// measuring.
#include "platform/media/soundfont_loudness.h"

#include <fluidsynth.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

#include "platform/core/config_dir.h"
#include "platform/media/audio_engine.h"
#include "platform/media/loudness_meter.h"
#include "platform/media/sequencer_synth.h"
#include "platform/media/soundfont_reference.h"

namespace {

// --- a font's identity --------------------------------------------------------------

// What the kept gain is good for: the font as it is on disk, on this
// synthesizer, measured on this passage. Its text is one line of the cache.
struct FontIdentity {
  std::string path;  // real, links resolved
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;

  std::string Key() const {
    std::ostringstream key;
    key << "p" << kReferencePassageVersion << " fluidsynth-" << fluid_version_str() << " " << size << " " << modifiedNs
        << " " << path;
    return key.str();
  }
};

std::optional<FontIdentity> IdentityOf(const std::string& path) {
  std::error_code error;
  const std::filesystem::path real = std::filesystem::canonical(path, error);
  struct stat info {};
  if (error || ::stat(real.c_str(), &info) != 0) return std::nullopt;
  FontIdentity identity;
  identity.path = real.string();
  // A name with a line break cannot be a line of the cache; such a font is measured each run.
  if (identity.path.find_first_of("\r\n") != std::string::npos) return std::nullopt;
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.modifiedNs = std::int64_t{info.st_mtim.tv_sec} * 1000000000 + info.st_mtim.tv_nsec;
  return identity;
}

// --- the cache file -------------------------------------------------------------------

// Line: the gain in decibels, a blank, the identity's key.
std::map<std::string, double> ReadCache() {
  std::map<std::string, double> kept;
  std::ifstream in(SoundFontLoudnessCache());
  std::string line;
  while (std::getline(in, line)) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string::npos) continue;
    char* end = nullptr;
    const double db = std::strtod(line.c_str(), &end);
    if (end != line.c_str() + blank || !std::isfinite(db) || std::fabs(db) > kMidiGainRangeDb) continue;
    kept[line.substr(blank + 1)] = db;
  }
  return kept;
}

// The whole file replaced at once, so a reader never sees half of it.
void WriteCache(const std::map<std::string, double>& kept) {
  const std::string path = SoundFontLoudnessCache();
  std::error_code error;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
  std::string temporary = path + ".XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) return;
  std::string text;
  for (const auto& [key, db] : kept) {
    char gain[32];
    std::snprintf(gain, sizeof gain, "%.3f", db);
    text += std::string(gain) + " " + key + "\n";
  }
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  if (::close(fd) != 0 || !written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    std::filesystem::remove(temporary, error);
  }
}

struct Kept {
  std::mutex mutex;
  std::map<std::string, double> gains;  // what this run measured, by key
};

// Never destroyed: the synthesizer pool's thread may still measure a font
// while the program's statics go at its exit.
Kept& TheKept() {
  static Kept& kept = *new Kept;
  return kept;
}

// The file first, so that what it says is what plays; what this run measured
// when the file could not be written.
std::optional<double> Lookup(const FontIdentity& identity) {
  const std::string key = identity.Key();
  const std::map<std::string, double> file = ReadCache();
  if (auto it = file.find(key); it != file.end()) return it->second;
  Kept& kept = TheKept();
  std::lock_guard lock(kept.mutex);
  if (auto it = kept.gains.find(key); it != kept.gains.end()) return it->second;
  return std::nullopt;
}

void Keep(const FontIdentity& identity, double db) {
  Kept& kept = TheKept();
  std::lock_guard lock(kept.mutex);
  kept.gains[identity.Key()] = db;
  std::map<std::string, double> file = ReadCache();
  // Entries of a font that has since changed are of no more use.
  std::erase_if(file, [&](const auto& entry) {
    return entry.first.ends_with(" " + identity.path) && entry.first != identity.Key();
  });
  file[identity.Key()] = db;
  WriteCache(file);
}

// --- measuring ---------------------------------------------------------------------------

float GainOf(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

double MeasuredGainDb(const std::string& path) {
  std::unique_ptr<SequencerSynth> made;
  if (SequencerSynth::CreateWithFont(path, made) != 0) return 0.0;
  SequencerSynth& synth = *made;
  std::vector<double> takes;
  for (std::size_t take = 0; take < kReferenceTakes; ++take) {
    const std::vector<float> passage = RenderReferencePassage(synth, take);
    const Loudness loudness = MeasureLoudness(passage.data(), passage.size() / 2, AudioEngine::kMixRate);
    takes.push_back(std::isfinite(loudness.integratedLufs) ? loudness.integratedLufs : -HUGE_VAL);
  }
  std::sort(takes.begin(), takes.end());
  const double median = (takes[kReferenceTakes / 2 - 1] + takes[kReferenceTakes / 2]) / 2.0;
  if (!std::isfinite(median)) return 0.0;
  // To the thousandth the cache keeps, so the play that measured sounds as every later one.
  return std::round(std::clamp(kMidiTargetLufs - median, -kMidiGainRangeDb, kMidiGainRangeDb) * 1000.0) / 1000.0;
}

}  // namespace

std::string SoundFontLoudnessCache() { return CacheDirectory() + "/soundfont-loudness"; }

std::optional<float> KeptSoundFontGain(const std::string& path) {
  const std::optional<FontIdentity> identity = IdentityOf(path);
  if (!identity.has_value()) return std::nullopt;
  const std::optional<double> db = Lookup(*identity);
  if (!db.has_value()) return std::nullopt;
  return GainOf(*db);
}

float SoundFontLoudnessGain(const std::string& path) {
  const std::optional<FontIdentity> identity = IdentityOf(path);
  if (identity.has_value()) {
    if (const std::optional<double> db = Lookup(*identity)) return GainOf(*db);
  }
  const double db = MeasuredGainDb(path);
  if (identity.has_value()) Keep(*identity, db);
  return GainOf(db);
}
