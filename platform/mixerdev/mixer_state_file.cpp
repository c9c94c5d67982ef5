// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/mixerdev/mixer_state_file.h"

#include <cctype>
#include <cstring>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/core/config_dir.h"
#include "platform/profile/profile.h"
#include "platform/profile/profile_edit.h"
#include "platform/profile/profile_file.h"
#include "platform/profile/profile_path.h"
#include "platform/profile/profile_text.h"

namespace {

// Turns the software mixer's state into profile keys and back, and tells when the file holding
// them may have changed. Reading lays well-formed values over a fallback state; writing compares
// two states and edits just the keys that differ within the file's present text, so that lines it
// does not know survive. Both directions use the key names below, so what is written can be read
// again. FileWatch knows nothing of the values: it reports possible changes from inotify or, while
// it has no watch, by comparing signatures.
const char* const kRecordSection = "RECORD";
// The order is that of SoftwareMixerState::record: entry s is read into and written from
// record[s]. The assertion catches a wrong count, not a swapped pair.
const char* const kRecordKeys[] = {"LineIn", "MIDI", "CD", "MIC"};
static_assert(std::size(kRecordKeys) == kRecordSourceCount);

// The keys of a channel's level: both sides of a stereo channel, one for mono.
const char* const kStereoKeys[] = {"Left", "Right"};
const char* const kMonoKey = "Level";
const char* const kMuteKey = "Mute";

// An absent key gives an empty string, which both parsers reject, so missing and malformed values
// reach the fallback by the same route.
std::string ReadText(const char* section, const char* key, const std::string& file) {
  char buffer[32];
  GetPrivateProfileString(section, key, "", buffer, sizeof buffer, file.c_str());
  return buffer;
}

// Five digits at most keep the sum below 100000, so it cannot overflow; "70000" passes the length
// check and fails the maximum. Signs and spaces are refused.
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
      // Runs even when the key was absent: a fallback of 100 left and 200 right becomes 100 on
      // both sides.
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
  if (before == after) return true;
  std::string target;
  std::string why;
  // Reading and replacing both use target, so the text edited is that of the file replaced.
  if (!ProfileWriteTarget(file, target, why)) return false;
  std::string bytes;
  struct stat info {};
  const ProfileFileRead read = ReadProfileFile(target, bytes, info);
  // A file that is there but cannot be read whole would lose its other lines.
  if (read == ProfileFileRead::Failed || read == ProfileFileRead::TooLarge) return false;
  if (read == ProfileFileRead::Missing && InConfigDirectory(target) && !EnsureConfigDirectory()) return false;
  ProfileText text = ParseProfileText(bytes);
  bool set = true;
  // One key that cannot be set leaves set false for good, and the file is then not replaced at
  // all: a part of the changes is never written.
  auto put = [&](const char* section, const char* key, const std::string& value) {
    set &= SetProfileValue(text, section, key, value);
  };
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    const SoftChannelEntry& channel = kSoftChannels[c];
    if (channel.channels == 2) {
      for (std::size_t side = 0; side < 2; ++side) {
        if (before.level[c][side] != after.level[c][side]) {
          put(channel.section, kStereoKeys[side], std::to_string(after.level[c][side]));
        }
      }
    } else if (before.level[c][0] != after.level[c][0]) {
      put(channel.section, kMonoKey, std::to_string(after.level[c][0]));
    }
    if (before.muted[c] != after.muted[c]) put(channel.section, kMuteKey, SwitchText(after.muted[c]));
  }
  for (std::size_t s = 0; s < kRecordSourceCount; ++s) {
    if (before.record[s] != after.record[s]) put(kRecordSection, kRecordKeys[s], SwitchText(after.record[s]));
  }
  return set && ReplaceProfileFile(target, RenderProfileText(text), read == ProfileFileRead::Ok ? &info : nullptr);
}

// With current 100, a change from 200 to 300 gives 300, while 200 in both before and after leaves
// 100: a value the file did not change keeps our own, even where the two disagree.
SoftwareMixerState MergeMixerStateChanges(const SoftwareMixerState& current, const SoftwareMixerState& before,
                                          const SoftwareMixerState& after) {
  SoftwareMixerState merged = current;
  for (std::size_t c = 0; c < kSoftChannelCount; ++c) {
    for (std::size_t side = 0; side < 2; ++side) {
      if (before.level[c][side] != after.level[c][side]) merged.level[c][side] = after.level[c][side];
    }
    if (before.muted[c] != after.muted[c]) merged.muted[c] = after.muted[c];
  }
  for (std::size_t s = 0; s < kRecordSourceCount; ++s) {
    if (before.record[s] != after.record[s]) merged.record[s] = after.record[s];
  }
  return merged;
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

// --- watching --------------------------------------------------------------

FileWatch::FileWatch(std::string file) : file_(std::move(file)) {
  const std::size_t slash = file_.rfind('/');
  directory_ = slash == std::string::npos ? "." : file_.substr(0, slash);
  name_ = slash == std::string::npos ? file_ : file_.substr(slash + 1);
  // Non-blocking, so that the read loop in Changed ends once the queue is empty instead of waiting
  // for an event.
  fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  seen_ = SignatureOf(file_);
  Watch();
}

FileWatch::~FileWatch() {
  if (fd_ >= 0) close(fd_);
}

// Watches the directory, not the file: a watch on the file would stay with the old inode after a
// rename over it. A failure leaves watch_ at -1, which makes Changed try again.
bool FileWatch::Watch() {
  if (watch_ >= 0) return true;
  if (fd_ < 0) return false;
  watch_ = inotify_add_watch(
      fd_, directory_.c_str(),
      IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
  return watch_ >= 0;
}

bool FileWatch::Changed() {
  if (watch_ < 0) {
    // Not watched yet: the signature tells, and the directory may be there now.
    const bool watching = Watch();
    // Taken after the watch is tried, so a change later than this signature still raises an event
    // when the watch began.
    const FileSignature now = SignatureOf(file_);
    const bool changed = !(now == seen_);
    seen_ = now;
    return changed || watching;
  }
  bool changed = false;
  alignas(inotify_event) char buffer[4096];
  while (true) {
    const ssize_t n = read(fd_, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
      // An overflow means events were lost, so a change is assumed, but the watch stays. When the
      // directory itself went or moved, the watch is dropped and the next call looks the path up
      // anew.
      if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED | IN_Q_OVERFLOW)) {
        changed = true;
        if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
          inotify_rm_watch(fd_, watch_);
          watch_ = -1;
        }
      } else if (event->len > 0 && name_ == event->name) {
        changed = true;
      }
      at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  // Keeps the signature current, so the comparison has a fresh starting point if the watch is lost
  // later.
  if (changed) seen_ = SignatureOf(file_);
  return changed;
}
