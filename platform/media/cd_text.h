// SPDX-License-Identifier: GPL-3.0-or-later
// The CD-Text of a disc: the title and performer of the disc and of each of
// its tracks, as a drive reads them from the disc or a cue sheet gives them.
// Texts are UTF-8; an empty text is one the disc does not give.
//
// Thread: any; a plain value that its holder owns.
#pragma once

#include <map>
#include <string>

struct CdTextFields {
  std::string title;
  std::string performer;
};

struct CdText {
  CdTextFields disc;
  std::map<unsigned, CdTextFields> tracks;  // by track number

  // The fields of track number; empty ones when the disc gives none.
  const CdTextFields& Track(unsigned number) const {
    static const CdTextFields kNone;
    const auto it = tracks.find(number);
    return it == tracks.end() ? kNone : it->second;
  }
};
