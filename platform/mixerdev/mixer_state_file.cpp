#include "platform/mixerdev/mixer_state_file.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include <sys/stat.h>
#include <time.h>

#include "platform/profile/profile.h"

namespace {

const char* const kRecordSection = "RECORD";
const char* const kRecordKeys[] = {"LineIn", "MIDI", "CD", "MIC"};
static_assert(std::size(kRecordKeys) == kRecordSourceCount);

// The keys of a channel's level: both sides of a stereo channel, one for mono.
const char* const kStereoKeys[] = {"Left", "Right"};
const char* const kMonoKey = "Level";
const char* const kMuteKey = "Mute";

std::string ReadText(const char* section, const char* key, const std::string& file) {
  char buffer[32];
  GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file.c_str());
  return buffer;
}

std::optional<std::uint32_t> ParseLevel(std::string_view text) {
  if (text.empty() || text.size() > 5) return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  if (value > kLevelMaximum) return std::nullopt;
  return value;
}

std::optional<bool> ParseSwitch(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (text == "ON") return true;
  if (text == "OFF") return false;
  return std::nullopt;
}

const char* SwitchText(bool on) { return on ? "ON" : "OFF"; }

bool WriteLevel(const char* section, const char* key, std::uint32_t level, const std::string& file) {
  const std::string text = std::to_string(level);
  return WritePrivateProfileString(section, key, text.c_str(), file.c_str());
}

}  // namespace

SoftwareMixerState ReadMixerState(const std::string& file, const SoftwareMixerState& fallback) {
  SoftwareMixerState state = fallback;
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    const SoftChannelEntry& channel = kSoftChannels[c];
    if (channel.channels == 2) {
      for (std::size_t side = 0; side < 2; ++side) {
        if (auto level = ParseLevel(ReadText(channel.section, kStereoKeys[side], file))) state.level[c][side] = *level;
      }
    } else {
      if (auto level = ParseLevel(ReadText(channel.section, kMonoKey, file))) state.level[c][0] = *level;
      state.level[c][1] = state.level[c][0];
    }
    if (auto muted = ParseSwitch(ReadText(channel.section, kMuteKey, file))) state.muted[c] = *muted;
  }
  for (std::size_t s = 0; s < kRecordSourceCount; ++s) {
    if (auto on = ParseSwitch(ReadText(kRecordSection, kRecordKeys[s], file))) state.record[s] = *on;
  }
  return state;
}

bool WriteMixerStateChanges(const std::string& file, const SoftwareMixerState& before,
                            const SoftwareMixerState& after) {
  bool written = true;
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    const SoftChannelEntry& channel = kSoftChannels[c];
    if (channel.channels == 2) {
      for (std::size_t side = 0; side < 2; ++side) {
        if (before.level[c][side] != after.level[c][side]) {
          written &= WriteLevel(channel.section, kStereoKeys[side], after.level[c][side], file);
        }
      }
    } else if (before.level[c][0] != after.level[c][0]) {
      written &= WriteLevel(channel.section, kMonoKey, after.level[c][0], file);
    }
    if (before.muted[c] != after.muted[c]) {
      written &= WritePrivateProfileString(channel.section, kMuteKey, SwitchText(after.muted[c]), file.c_str());
    }
  }
  for (std::size_t s = 0; s < kRecordSourceCount; ++s) {
    if (before.record[s] != after.record[s]) {
      written &= WritePrivateProfileString(kRecordSection, kRecordKeys[s], SwitchText(after.record[s]), file.c_str());
    }
  }
  return written;
}

bool FileSignature::operator==(const FileSignature& other) const {
  return exists == other.exists && device == other.device && inode == other.inode && size == other.size &&
         modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

FileSignature SignatureOf(const std::string& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return {};
  return {true, info.st_dev, info.st_ino, info.st_size, info.st_mtim};
}

bool ChangedRecently(const FileSignature& signature) {
  if (!signature.exists) return false;
  std::timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  const long long age = (static_cast<long long>(now.tv_sec) - signature.modified.tv_sec) * 1'000'000'000LL +
                        (now.tv_nsec - signature.modified.tv_nsec);
  return age < kSignatureSettleNanoseconds;
}
