// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlist/m3u_list.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Larger than any list a person makes; a bigger file is no playlist.
constexpr std::uintmax_t kLargestList = 16u << 20;

// Turns the text of an M3U file into local paths of one playlist kind. Reading limits the size and
// loads the whole file; parsing brings the text to UTF-8, resolves each entry against the list's
// folder and keeps it only when its extension fits and the file exists. Other entries are counted
// as skipped, while blank lines and lines starting with # are passed over uncounted. Duplicates
// and order stay as written.
bool IsValidUtf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    // The top bits of the lead byte give the length: 0xC3 starts 2 bytes, while 0xA9 is a
    // continuation byte and gives 0, which fails.
    std::size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      return false;
    }
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        return false;
      }
    }
    i += length;
  }
  return true;
}

std::string Latin1ToUtf8(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // 0xE9 becomes 0xC3 0xA9: the top two bits go into the first byte, the low six into the
      // second.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A % without two hex digits after it stays as it is. Decoded text is not scanned again, so
    // "%2541" gives "%41", not "A".
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += text[i];
    }
  }
  return out;
}

bool StartsWithFolded(const std::string& text, const char* prefix) {
  const std::size_t n = std::strlen(prefix);
  if (text.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i) {
    // Only the text is lowered, so prefix must be given in lower case.
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  }
  return true;
}

// The local path an entry names, or empty for one that names no local file
// (a stream's address).
std::string EntryPath(const std::string& entry, const fs::path& folder) {
  if (StartsWithFolded(entry, "file://")) {
    std::string rest = entry.substr(7);
    if (StartsWithFolded(rest, "localhost/")) {
      // Cutting 9 of the 10 characters keeps the slash that starts the path. With another host the
      // rest has no leading slash and yields no path.
      rest = rest.substr(9);
    }
    return rest.empty() || rest.front() != '/' ? std::string() : PercentDecoded(rest);
  }
  if (entry.find("://") != std::string::npos) {
    return {};
  }
  fs::path path(entry);
  if (path.is_relative()) {
    path = folder / path;
  }
  // Purely textual: "/m/lists/../a.mid" becomes "/m/a.mid" without following links.
  std::string resolved = path.lexically_normal().string();
  // Lists made on another system separate folders with '\'; here that is a
  // character of a name, so it is read as a separator only when the entry
  // as written names nothing.
  if (!ListItemFileExists(resolved) && entry.find('\\') != std::string::npos) {
    std::string forward = entry;
    for (char& c : forward) {
      if (c == '\\') c = '/';
    }
    fs::path other(forward);
    if (other.is_relative()) {
      other = folder / other;
    }
    if (ListItemFileExists(other.lexically_normal().string())) {
      resolved = other.lexically_normal().string();
    }
  }
  return resolved;
}

}  // namespace

bool IsM3uFileName(const std::string& path) {
  std::string extension = fs::path(path).extension().string();
  for (char& c : extension) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return extension == ".m3u" || extension == ".m3u8";
}

bool ReadM3uList(const std::string& path, PlaylistKind kind, M3uList& list, std::string& why) {
  // Reset first, so a failed read leaves an empty list and not the caller's old one.
  list = M3uList{};
  std::error_code error;
  const std::uintmax_t size = fs::file_size(path, error);
  if (error) {
    why = error.message();
    return false;
  }
  if (size > kLargestList) {
    why = "it is too large for a playlist";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    why = std::strerror(errno);
    return false;
  }
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    why = std::strerror(errno);
    return false;
  }
  std::error_code ignored;
  // The folder is made absolute so that relative entries come out as full paths even when path
  // itself is relative.
  list = ParseM3uList(std::move(text), fs::absolute(fs::path(path), ignored).parent_path().string(), kind);
  return true;
}

M3uList ParseM3uList(std::string text, const std::string& folder, PlaylistKind kind) {
  M3uList list;
  // A byte order mark left in place would become part of the first line. Text without one that is
  // not UTF-8 is taken as Latin-1.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) {
    text.erase(0, 3);
  } else if (!IsValidUtf8(text)) {
    text = Latin1ToUtf8(text);
  }
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    // getline leaves the \r of a \r\n line end, which would otherwise become part of the file's
    // extension.
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) {
      line.pop_back();
    }
    const std::size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') {
      continue;
    }
    const std::string file = EntryPath(line.substr(start), folder);
    if (!file.empty() && HasPlaylistKindExtension(kind, file) && ListItemFileExists(file)) {
      list.paths.push_back(file);
    } else {
      ++list.skipped;
    }
  }
  return list;
}
