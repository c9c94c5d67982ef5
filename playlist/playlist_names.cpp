// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/playlist_names.h"

#include "playlist/playlist_files.h"

namespace {

// Decides which names may serve as sections and values of a list file. CheckPlaylistName is the
// strict test and tells which rule a name breaks; IsStorablePlaylistName is a looser yes or no.
// Both use IsFixedSection, which compares folded names, so "settings" is refused as "Settings" is.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsFixedSection(const std::string& name) {
  for (const char* fixed : {kSettingsSection, kPlaylistSection, kCurrentListSection}) {
    if (SamePlaylistName(name, fixed)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::string FoldPlaylistName(const std::string& name) {
  std::string folded = name;
  for (char& c : folded) {
    // Folding by range rather than with tolower keeps the result independent of the locale and
    // leaves the bytes of UTF-8 characters alone.
    if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return folded;
}

bool SamePlaylistName(const std::string& a, const std::string& b) { return FoldPlaylistName(a) == FoldPlaylistName(b); }

PlaylistNameProblem CheckPlaylistName(const std::string& name) {
  // This has to come first: front() and back() below need at least one character.
  if (name.empty()) {
    return PlaylistNameProblem::Empty;
  }
  if (name.find_first_of("]=\r\n") != std::string::npos) {
    return PlaylistNameProblem::Unwritable;
  }
  if (IsBlank(name.front()) || IsBlank(name.back())) {
    return PlaylistNameProblem::Blanks;
  }
  // The size test lets a lone quotation mark through, which is its own first and last character. A
  // name such as "Mix' passes too, as its ends differ.
  if (name.size() >= 2 && (name.front() == '"' || name.front() == '\'') && name.back() == name.front()) {
    return PlaylistNameProblem::Quoted;
  }
  // The section names match in any letter case, but kMissingEntry only as spelled: "no title" is
  // accepted.
  if (IsFixedSection(name) || name == kMissingEntry) {
    return PlaylistNameProblem::Reserved;
  }
  return PlaylistNameProblem::None;
}

std::string PlaylistNameProblemText(PlaylistNameProblem problem, const std::string& name) {
  switch (problem) {
    case PlaylistNameProblem::None:
      break;
    case PlaylistNameProblem::Empty:
      return "Please enter a name for the playlist.";
    case PlaylistNameProblem::Unwritable:
      return "A playlist name cannot hold the characters ] or =.";
    case PlaylistNameProblem::Blanks:
      return "A playlist name cannot begin or end with a blank.";
    case PlaylistNameProblem::Quoted:
      return "A playlist name cannot be enclosed in quotation marks.";
    case PlaylistNameProblem::Reserved:
      return "\"" + name + "\" is a name the playlist file keeps for itself. Please choose another name.";
  }
  return {};
}

bool IsStorablePlaylistName(const std::string& name) {
  // Looser than CheckPlaylistName: "a=b", quoted names, names with outer blanks and "No Title" all
  // pass here.
  return !name.empty() && name.find_first_of("]\r\n") == std::string::npos && !IsFixedSection(name);
}
