// SPDX-License-Identifier: GPL-3.0-or-later
// The text of one profile file as a list of lines, and the lookups reads make.
//
// Parsing never fails: any bytes give a ProfileText, and RenderProfileText
// gives back exactly those bytes, so an edit changes only the lines it means
// to and everything else in the file survives byte for byte.
//
// Thread: any; a ProfileText is a plain value owned by whoever holds it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

enum class ProfileLineKind { Other, Blank, Comment, Section, Entry };

struct ProfileLine {
  std::string text;  // without its line ending
  std::string eol;   // "\r\n", "\n", or "" for a last line without an ending
  ProfileLineKind kind = ProfileLineKind::Other;
  std::string name;            // Section: its name; Entry: its key; blanks trimmed
  std::string value;           // Entry: blanks trimmed, matching quotes removed
  std::size_t valueStart = 0;  // Entry: where the stored value begins in text
};

struct ProfileText {
  bool bom = false;
  std::string newline = "\n";  // the file's own line ending, for lines an edit adds
  std::vector<ProfileLine> lines;
  // Folded section name -> index of the line of its first header.
  std::unordered_map<std::string, std::size_t> firstSection;
};

inline constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

ProfileText ParseProfileText(std::string_view bytes);
std::string RenderProfileText(const ProfileText& text);

// Classifies one line of text, as the parser does.
ProfileLine MakeProfileLine(std::string text, std::string eol);

// Rebuilds firstSection after the lines changed.
void IndexProfileText(ProfileText& text);
// Keeps firstSection right after lines were inserted (delta > 0) or removed
// (delta < 0) just before line `from`, no header among them: every header at
// `from` or later moves by delta. Cheaper than indexing again for an edit of
// one section of a long file.
void ShiftProfileIndex(ProfileText& text, std::size_t from, std::ptrdiff_t delta);
// Adds the header at line `index`, the file's last header, to firstSection
// (where no earlier section has its name).
void IndexLastProfileSection(ProfileText& text, std::size_t index);

std::string_view TrimBlanks(std::string_view s);
// A stored value as the calls give it: up to a NUL the file may hold, and
// without the blanks before it, so what is read is what a write stores.
std::string_view ValueUpToNul(std::string_view value);
bool SameProfileName(std::string_view a, std::string_view b);
// Trimmed and lower-cased (ASCII), the form names are compared in.
std::string FoldProfileName(std::string_view name);

// Index of the first header of section, or kNoLine.
std::size_t FindProfileSection(const ProfileText& text, std::string_view section);
// Index of the next header after the header at `header`, or lines.size().
std::size_t ProfileSectionEnd(const ProfileText& text, std::size_t header);
// The value of key in the first section of that name; nullptr when absent.
const std::string* FindProfileValue(const ProfileText& text, std::string_view section, std::string_view key);

// Names in file order, each once (the first spelling).
std::vector<std::string> ProfileSectionNames(const ProfileText& text);
std::vector<std::string> ProfileKeyNames(const ProfileText& text, std::string_view section);
// The keys of the section with the values reads give them (each key's first
// occurrence), in file order: one pass for a caller that wants them all.
std::vector<std::pair<std::string, std::string>> ProfileEntries(const ProfileText& text, std::string_view section);
