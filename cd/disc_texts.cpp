// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/disc_texts.h"

#include "cd/cd_text_suggestions.h"
#include "cd/disc_title_file.h"

// Picks each title or track text from the disc title file first and from the CD-Text suggestions
// where that is empty, so one disc can show a mix of both. Artist and album go by known alone: a
// known disc with a blank title gets no suggestion there.
std::string ShownDiscTitle(const char* discId, bool known) {
  std::string own = known ? ReadDiscTitle(discId) : std::string();
  return own.empty() ? SuggestedDiscTitle(discId) : own;
}

std::string ShownTrackText(const char* discId, bool known, int track) {
  std::string own = known ? ReadTrackText(discId, track) : std::string();
  return own.empty() ? SuggestedTrackText(discId, track) : own;
}

DiscCredits ShownDiscCredits(const char* discId, bool known, int track) {
  if (!known) {
    const CdTextCredits credits = SuggestedCredits(discId, track);
    return {.artist = credits.performer, .album = credits.album};
  }
  const std::string title = ReadDiscTitle(discId);
  const std::size_t dash = title.find(" - ");
  // "A - B - C" gives the artist A and the album "B - C"; with nothing on one side of the dash,
  // the whole title is the album.
  if (dash == std::string::npos || dash == 0 || dash + 3 >= title.size()) return {.artist = {}, .album = title};
  return {.artist = title.substr(0, dash), .album = title.substr(dash + 3)};
}
