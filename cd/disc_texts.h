// SPDX-License-Identifier: GPL-3.0-or-later
// The disc title and track descriptions as the display and the editors show
// them: while the disc is known, those of its section of the disc title
// file; where the disc is not known, or its section holds a text blank or
// not at all, the CD-Text suggestion (none for a disc without CD-Text).
//
// Thread: UI thread.
#pragma once

#include <string>

std::string ShownDiscTitle(const char* discId, bool known);
std::string ShownTrackText(const char* discId, bool known, int track);

struct DiscCredits {
  std::string artist;
  std::string album;
};
// The disc's artist and album apart, for the desktop: CD-Text's performer
// (the track's own first) and title; of a known disc, its title split at the
// first " - " (the "performer - title" form CD-Text is suggested in), or the
// whole title as the album.
DiscCredits ShownDiscCredits(const char* discId, bool known, int track);
