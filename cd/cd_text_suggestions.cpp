// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/cd_text_suggestions.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/mci/mci.h"

namespace {

// Asks the cdaudio device for the disc's performer and title and then for those of its tracks,
// cleans each reply to one line and holds the results for one disc in kept. ReadCdTextSuggestions
// fills a fresh struct and moves it in whole, so nothing of the previous disc survives. The
// lookups answer from kept without asking the device, after comparing the discId passed with the
// stored one. A failed or overlong reply becomes an empty string and so counts as no suggestion.
struct Suggestions {
  std::string discId;
  std::string title;
  std::vector<std::string> tracks;  // by track number - 1
  // The CD-Text apart, as the desktop's media controls show it.
  std::string performer;
  std::string album;
  std::vector<std::string> trackPerformers;  // by track number - 1
};

Suggestions kept;

// Far above any CD-Text; a reply that fills it may have been cut and is not used.
constexpr unsigned kReplySize = 4096;

std::string Ask(const char* command) {
  std::vector<char> reply(kReplySize, '\0');
  if (mciSendString(command, reply.data(), kReplySize, nullptr) != 0) return {};
  const std::string text = reply.data();
  // A text of 4095 characters fills the buffer up to its terminator and is dropped; 4094 is the
  // longest returned.
  return text.size() + 1 >= kReplySize ? std::string() : text;
}

std::string AskTrack(const char* item, int track) {
  char command[64];
  std::snprintf(command, sizeof command, "info cdaudio %s track %d", item, track);
  return Ask(command);
}

// One line without control characters or blanks at its ends.
std::string Tidy(std::string text) {
  for (char& c : text) {
    // The cast keeps bytes from 0x80 up, as in UTF-8 text, from counting as control characters
    // where char is signed.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string Joined(const std::string& performer, const std::string& title) {
  if (performer.empty()) return title;
  if (title.empty()) return performer;
  return performer + " - " + title;
}

}  // namespace

void ReadCdTextSuggestions(const char* discId, int trackCount) {
  Suggestions read;
  read.discId = discId;
  const std::string discPerformer = Tidy(Ask("info cdaudio performer"));
  read.performer = discPerformer;
  read.album = Tidy(Ask("info cdaudio title"));
  read.title = Joined(discPerformer, read.album);
  for (int track = 1; track <= trackCount; ++track) {
    const std::string title = Tidy(AskTrack("title", track));
    const std::string performer = Tidy(AskTrack("performer", track));
    // A performer without a title leaves the entry empty, but it is still pushed, so that index
    // track - 1 keeps matching the track number.
    read.tracks.push_back(title.empty() ? std::string() : Joined(performer == discPerformer ? "" : performer, title));
    read.trackPerformers.push_back(performer);
  }
  kept = std::move(read);
}

void ForgetCdTextSuggestions() { kept = Suggestions{}; }

std::string SuggestedDiscTitle(const char* discId) {
  // The first test keeps an empty discId from matching the empty id that stands in kept when
  // nothing has been read.
  return !kept.discId.empty() && kept.discId == discId ? kept.title : std::string();
}

std::string SuggestedTrackText(const char* discId, int track) {
  if (kept.discId.empty() || kept.discId != discId || track < 1 || track > static_cast<int>(kept.tracks.size())) {
    return {};
  }
  return kept.tracks[static_cast<std::size_t>(track - 1)];
}

CdTextCredits SuggestedCredits(const char* discId, int track) {
  CdTextCredits credits;
  if (kept.discId.empty() || kept.discId != discId) return credits;
  credits.album = kept.album;
  credits.performer = kept.performer;
  if (track >= 1 && track <= static_cast<int>(kept.trackPerformers.size()) &&
      !kept.trackPerformers[static_cast<std::size_t>(track - 1)].empty()) {
    credits.performer = kept.trackPerformers[static_cast<std::size_t>(track - 1)];
  }
  return credits;
}
