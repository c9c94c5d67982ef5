// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/launch_names.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// The cast keeps bytes above 127 from reaching isalnum as negative values, which it does not
// accept.
bool IsSchemeCharacter(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == '.';
}

// The digit's value, 0 to 15, or -1 for any other character, by which DecodePercents refuses an
// escape.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "%41" is "A"; a '%' without two hexadecimal digits, or an escaped NUL, is no URI.
bool DecodePercents(const std::string& text, std::string& decoded) {
  // On a refusal the text decoded so far stays in decoded, so only a true result makes it usable.
  decoded.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      decoded += text[i];
      continue;
    }
    // Both digits must lie within the text: for "%4" at its end both values become -1 and the text
    // is refused.
    const int high = i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? HexValue(text[i + 2]) : -1;
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return false;
    decoded += static_cast<char>(high * 16 + low);
    // With the loop's own step this passes the whole escape, so a decoded '%' is not read again:
    // "%2541" gives "%41", not "A".
    i += 2;
  }
  return true;
}

std::string Lowered(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Nothing here asks whether the file exists; when the current folder cannot be had, the path comes
// back as given.
std::string Absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  return error ? path : absolute.string();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool IsUriName(const std::string& name) {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos || colon == 0 || std::isalpha(static_cast<unsigned char>(name[0])) == 0) return false;
  if (!std::all_of(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(colon), IsSchemeCharacter)) return false;
  // A colon at the very end compares an empty rest, which is no match. "file:/x", with one slash,
  // counts as a path too.
  return name.compare(colon + 1, 2, "//") == 0;
}

bool PathOfLaunchName(const std::string& name, std::string& path, std::string& why) {
  if (!IsUriName(name)) {
    path = Absolute(name);
    return true;
  }
  const std::size_t colon = name.find(':');
  if (Lowered(name.substr(0, colon)) != "file") {
    why = "not a file on this computer (only file:// addresses open)";
    return false;
  }
  // file://host/path: the host ends at the path's first '/'.
  const std::size_t slash = name.find('/', colon + 3);
  const std::string host = name.substr(colon + 3, slash == std::string::npos ? std::string::npos : slash - colon - 3);
  if (!host.empty() && Lowered(host) != "localhost") {
    why = "a file of another computer (" + host + ")";
    return false;
  }
  std::string rest = slash == std::string::npos ? std::string("/") : name.substr(slash);
  // A query or a fragment is no part of a file's name.
  rest = rest.substr(0, rest.find_first_of("?#"));
  // Decoded only after the cut, so that "%3F" or "%23" in a file's name stays in it as '?' or '#'.
  if (!DecodePercents(rest, path)) {
    why = "not a file address that can be read";
    return false;
  }
  return true;
}

bool FolderFiles(const std::string& folder, std::vector<std::string>& paths, std::string& why) {
  paths.clear();
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) {
    why = "the folder cannot be read (" + error.message() + ")";
    return false;
  }
  std::vector<std::string> names;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    // An entry whose kind cannot be read, such as a link to nothing, counts as no regular file and
    // is left out without failing the folder.
    std::error_code ignored;
    // Following a link: one to a file is a file of the folder's.
    if (name.empty() || name.front() == '.' || !fs::is_regular_file(entry.path(), ignored)) continue;
    names.push_back(name);
  }
  // The directory gives its entries in no set order.
  std::sort(names.begin(), names.end(), ComesBeforeByName);
  const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  for (const std::string& name : names) paths.push_back(prefix + name);
  return true;
}

bool ComesBeforeByName(const std::string& a, const std::string& b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      // Leading zeros aside, the longer run is the larger number.
      while (i < a.size() && a[i] == '0') ++i;
      while (j < b.size() && b[j] == '0') ++j;
      std::size_t endA = i;
      std::size_t endB = j;
      while (endA < a.size() && IsDigit(a[endA])) ++endA;
      while (endB < b.size() && IsDigit(b[endB])) ++endB;
      // Comparing lengths, not converted values, lets a run have any number of digits: "2" is
      // shorter than "10" and comes first.
      if (endA - i != endB - j) return endA - i < endB - j;
      // Runs of equal length order as their numbers do, digit by digit. A run of zeros alone is
      // empty by now, so "0" and "00" tie and the rest of the names decides.
      if (const int order = a.compare(i, endA - i, b, j, endB - j); order != 0) return order < 0;
      i = endA;
      j = endB;
      continue;
    }
    const int ca = std::tolower(static_cast<unsigned char>(a[i]));
    const int cb = std::tolower(static_cast<unsigned char>(b[j]));
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  // One name has run out: the shorter comes first, "track" before "track 2".
  if (i < a.size() || j < b.size()) return j < b.size();
  // Names that differ only in letter case or leading zeros keep one order.
  return a < b;
}
