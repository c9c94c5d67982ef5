// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_edit.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

// Edits the parsed line list of a profile file in place and reports whether the text changed. Each
// edit finds its section's header and end, then inserts, replaces or erases whole lines, leaving
// the others as they were. The text also carries an index of its sections, so an edit that moves
// lines must update it before returning: inserts shift it, an appended header is added to it, and
// deletions rebuild it.
bool IsContent(const ProfileLine& line) {
  return line.kind != ProfileLineKind::Blank && line.kind != ProfileLineKind::Comment;
}

bool IsSpacing(const ProfileLine& line) { return !IsContent(line); }

bool IsBlank(const ProfileLine& line) { return line.kind == ProfileLineKind::Blank; }

// A line about to get a successor must end in a line break first.
void EndLine(ProfileText& text, std::size_t index) {
  if (text.lines[index].eol.empty()) text.lines[index].eol = text.newline;
}

// Only the key is trimmed; the value is written exactly as given, so blanks or quotes in it reach
// the file.
std::string EntryText(std::string_view key, std::string_view value) {
  std::string s(TrimBlanks(key));
  s += '=';
  s += value;
  return s;
}

}  // namespace

bool SetProfileValue(ProfileText& text, std::string_view section, std::string_view key, std::string_view value) {
  const std::size_t header = FindProfileSection(text, section);
  if (header == kNoLine) {
    if (!text.lines.empty()) {
      EndLine(text, text.lines.size() - 1);
      // One blank line sets the new section apart, unless the file already ends in one.
      if (!IsBlank(text.lines.back())) text.lines.push_back(MakeProfileLine("", text.newline));
    }
    text.lines.push_back(MakeProfileLine("[" + std::string(TrimBlanks(section)) + "]", text.newline));
    IndexLastProfileSection(text, text.lines.size() - 1);
    text.lines.push_back(MakeProfileLine(EntryText(key, value), text.newline));
    return true;
  }

  const std::size_t end = ProfileSectionEnd(text, header);
  // Starts right under the header, which is where the key goes when the section has no entries.
  std::size_t insertAt = header + 1;
  for (std::size_t i = header + 1; i < end; ++i) {
    ProfileLine& line = text.lines[i];
    if (line.kind == ProfileLineKind::Entry && SameProfileName(line.name, key)) {
      // Everything before the value is kept: setting 7 on "Volume = 5" cuts at offset 9 and gives
      // "Volume = 7".
      std::string replaced = line.text.substr(0, line.valueStart);
      replaced.append(value);
      if (replaced == line.text) return false;
      // The line keeps its own ending, and no line moves, so the index needs no update.
      line = MakeProfileLine(std::move(replaced), std::move(line.eol));
      return true;
    }
    // Trailing blanks and comments do not advance the position. With the header at 4, entries at 5
    // and 6, a blank at 7 and the next header at 8, the key goes in at 7.
    if (IsContent(line)) insertAt = i + 1;
  }
  EndLine(text, insertAt - 1);
  text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                    MakeProfileLine(EntryText(key, value), text.newline));
  ShiftProfileIndex(text, insertAt, 1);
  return true;
}

bool DeleteProfileKey(ProfileText& text, std::string_view section, std::string_view key) {
  const std::size_t header = FindProfileSection(text, section);
  if (header == kNoLine) return false;
  const std::size_t end = ProfileSectionEnd(text, header);
  bool changed = false;
  // Walks backwards so an erase does not move lines still to be visited. Duplicates go too, since
  // otherwise the next one would become the value that is read.
  for (std::size_t i = end; i-- > header + 1;) {
    const ProfileLine& line = text.lines[i];
    if (line.kind == ProfileLineKind::Entry && SameProfileName(line.name, key)) {
      text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
  }
  if (changed) IndexProfileText(text);
  return changed;
}

bool DeleteProfileSection(ProfileText& text, std::string_view section) {
  bool changed = false;
  // From the back, so the indices of the headers still to visit stay valid.
  for (std::size_t header = text.lines.size(); header-- > 0;) {
    const ProfileLine& line = text.lines[header];
    if (line.kind != ProfileLineKind::Section || !SameProfileName(line.name, section)) continue;
    std::size_t keepFrom = ProfileSectionEnd(text, header);
    while (keepFrom > header + 1 && IsSpacing(text.lines[keepFrom - 1])) --keepFrom;
    const auto first = text.lines.begin() + static_cast<std::ptrdiff_t>(header);
    text.lines.erase(first, text.lines.begin() + static_cast<std::ptrdiff_t>(keepFrom));
    // The blank line that separated the removed section from its neighbours
    // would otherwise stay doubled, or dangle at the start or end of the file.
    if (header == 0) {
      if (!text.lines.empty() && IsBlank(text.lines[0])) text.lines.erase(text.lines.begin());
    } else if (IsBlank(text.lines[header - 1])) {
      // After the erase, header is the index of the first line behind the removed section; equal
      // to the size means nothing follows, so the blank line before it is the one to drop.
      if (header == text.lines.size()) {
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(header - 1));
      } else if (IsBlank(text.lines[header])) {
        text.lines.erase(text.lines.begin() + static_cast<std::ptrdiff_t>(header));
      }
    }
    changed = true;
  }
  if (changed) IndexProfileText(text);
  return changed;
}

bool ReplaceProfileSection(ProfileText& text, std::string_view section,
                           const std::vector<std::pair<std::string, std::string>>& entries) {
  std::vector<ProfileLine> added;
  added.reserve(entries.size());
  for (const auto& [key, value] : entries) added.push_back(MakeProfileLine(EntryText(key, value), text.newline));
  std::size_t header = FindProfileSection(text, section);
  if (header == kNoLine) {
    if (!text.lines.empty()) {
      EndLine(text, text.lines.size() - 1);
      if (!IsBlank(text.lines.back())) text.lines.push_back(MakeProfileLine("", text.newline));
    }
    text.lines.push_back(MakeProfileLine("[" + std::string(TrimBlanks(section)) + "]", text.newline));
    IndexLastProfileSection(text, text.lines.size() - 1);
    text.lines.insert(text.lines.end(), std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
    return true;
  }
  std::size_t keepFrom = ProfileSectionEnd(text, header);
  while (keepFrom > header + 1 && IsSpacing(text.lines[keepFrom - 1])) --keepFrom;
  const auto first = text.lines.begin() + static_cast<std::ptrdiff_t>(header + 1);
  const auto last = text.lines.begin() + static_cast<std::ptrdiff_t>(keepFrom);
  // A header without a line break counts as a difference even when the entries match, because the
  // rewrite below would give it one.
  const bool same = !text.lines[header].eol.empty() &&
                    std::equal(first, last, added.begin(), added.end(), [](const ProfileLine& a, const ProfileLine& b) {
                      return a.text == b.text && a.eol == b.eol;
                    });
  if (same) return false;
  const auto removed = static_cast<std::ptrdiff_t>(keepFrom - header - 1);
  text.lines.erase(first, last);
  EndLine(text, header);
  text.lines.insert(text.lines.begin() + static_cast<std::ptrdiff_t>(header + 1),
                    std::make_move_iterator(added.begin()), std::make_move_iterator(added.end()));
  // Headers from the old keepFrom onwards move by the difference in line count: with the header at
  // 2 and keepFrom at 6, three lines go, and five new entries shift them by 2.
  ShiftProfileIndex(text, keepFrom, static_cast<std::ptrdiff_t>(added.size()) - removed);
  return true;
}
