// SPDX-License-Identifier: GPL-3.0-or-later
// The rules every file dialog answer follows, the real dialog's and a
// driver's: the default extension, the fit in the caller's buffer, the
// offsets, and the error of the last call.
#include <cctype>
#include <cstring>

#include "platform/window/internal/file_dialog_common.h"

namespace {

// One value shared by every file dialog call. Success and Cancel write CDERR_NONE, so an earlier
// failure does not linger.
unsigned lastError = CDERR_NONE;

struct ErrorText {
  unsigned code;
  const char* text;
};

static const ErrorText kErrorTexts[] = {
    {CDERR_NONE, "No error: the dialog was cancelled."},
    {CDERR_DIALOGFAILURE, "The file dialog could not be shown."},
    {CDERR_INITIALIZATION, "The file dialog record is incomplete (no file buffer)."},
    {CDERR_NOTEMPLATE, "The file dialog's template was not found."},
    {CDERR_NOHOOK, "The file dialog asks for a hook but has none."},
    {CDERR_STRUCTSIZE, "The file dialog record is not valid."},
    {FNERR_INVALIDFILENAME, "The chosen file name is not valid."},
    {FNERR_BUFFERTOOSMALL, "The chosen path does not fit in the file name buffer."},
};

}  // namespace

void file_dialog_internal::SetLastError(unsigned error) { lastError = error; }

unsigned CommDlgExtendedError() { return lastError; }

// Searches the table from the top; the text returned is a string literal, which the caller must
// not free.
const char* CommDlgErrorText(unsigned error) {
  for (const ErrorText& entry : kErrorTexts) {
    if (entry.code == error) {
      return entry.text;
    }
  }
  return "Unknown file dialog error.";
}

// Walks the double-NUL list a pair at a time. "Midi\0*.mid; *.rmi\0\0" gives one entry, "Midi",
// with the patterns "*.mid" and "*.rmi".
std::vector<file_dialog_internal::FilterEntry> file_dialog_internal::ParseFilter(const char* filter) {
  std::vector<FilterEntry> entries;
  if (filter == nullptr) {
    return entries;
  }
  const char* p = filter;
  while (*p != '\0') {
    FilterEntry entry;
    entry.description = p;
    // Steps over the NUL to the pattern string. If that is empty, p already stands on the list's
    // end and must not move further.
    p += std::strlen(p) + 1;
    if (*p == '\0') {
      break;  // a description without patterns ends the list
    }
    const std::string patterns = p;
    p += patterns.size() + 1;
    std::size_t start = 0;
    // start may equal the size after a trailing ';'. substr then gives an empty string, which the
    // blank test below drops.
    while (start <= patterns.size()) {
      const std::size_t end = patterns.find(';', start);
      std::string one = patterns.substr(start, end == std::string::npos ? std::string::npos : end - start);
      const std::size_t first = one.find_first_not_of(' ');
      const std::size_t last = one.find_last_not_of(' ');
      if (first != std::string::npos) {
        entry.patterns.push_back(one.substr(first, last - first + 1));
      }
      if (end == std::string::npos) {
        break;
      }
      start = end + 1;
    }
    // Pushed even when no pattern was left after trimming, so that positions keep agreeing with
    // the caller's filterIndex. Such an entry matches no file.
    entries.push_back(std::move(entry));
  }
  return entries;
}

namespace {

// '*' any run, '?' any one character, everything else itself without regard
// to ASCII letter case (file patterns from the other platform ignore case).
bool WildcardMatch(const char* name, const char* pattern) {
  // The place to return to on a mismatch: the pattern after the latest '*', and the name position
  // where that star's run currently ends.
  const char* starName = nullptr;
  const char* starPattern = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      starPattern = ++pattern;
      starName = name;
    } else if (*pattern == '?' ||
               std::tolower(static_cast<unsigned char>(*pattern)) == std::tolower(static_cast<unsigned char>(*name))) {
      ++pattern;
      ++name;
    } else if (starPattern != nullptr) {
      // Lets the star take one more character and tries again. For "a.wav.wav" against "*.wav" the
      // first ".wav" uses up the pattern too early, so the star grows until it covers "a.wav".
      pattern = starPattern;
      name = ++starName;
    } else {
      return false;
    }
  }
  // The name is used up, so what is left of the pattern may only be stars, which match nothing.
  while (*pattern == '*') {
    ++pattern;
  }
  return *pattern == '\0';
}

}  // namespace

bool file_dialog_internal::MatchesPatterns(const std::string& name, const std::vector<std::string>& patterns) {
  for (const std::string& pattern : patterns) {
    if (WildcardMatch(name.c_str(), pattern.c_str())) {
      return true;
    }
  }
  return false;
}

bool StoreFileDialogResult(OpenFileName* ofn, const char* path, unsigned filterIndex) {
  if (ofn == nullptr || ofn->file == nullptr || ofn->fileSize == 0) {
    file_dialog_internal::SetLastError(CDERR_INITIALIZATION);
    return false;
  }
  // Works on a copy, so path may point into ofn->file itself.
  std::string full = path != nullptr ? path : "";
  std::size_t nameStart = full.rfind('/');
  nameStart = nameStart == std::string::npos ? 0 : nameStart + 1;
  // Nothing after the last slash, as in "/music/" or an empty path, is no file name.
  if (nameStart >= full.size()) {
    ofn->file[0] = '\0';
    file_dialog_internal::SetLastError(FNERR_INVALIDFILENAME);
    return false;
  }
  // Looks from the name on, so the dot of a folder such as "/v1.2/take" does not count as an
  // extension.
  if (full.find('.', nameStart) == std::string::npos && ofn->defaultExtension != nullptr &&
      ofn->defaultExtension[0] != '\0') {
    // "wav" and ".wav" both give "take.wav".
    const char* extension = ofn->defaultExtension[0] == '.' ? ofn->defaultExtension + 1 : ofn->defaultExtension;
    full += '.';
    full += extension;
  }
  // Measured after the extension is added, with the NUL: "/home/a/take.wav" is 16 characters and
  // needs 17 bytes.
  if (full.size() + 1 > ofn->fileSize) {
    ofn->file[0] = '\0';
    file_dialog_internal::SetLastError(FNERR_BUFFERTOOSMALL);
    return false;
  }
  std::memcpy(ofn->file, full.c_str(), full.size() + 1);
  ofn->fileOffset = static_cast<unsigned>(nameStart);
  // For "/home/a/take.wav" the name starts at 8 and the dot is at 12, so extensionOffset is 13. A
  // dot before nameStart belongs to a folder and gives 0.
  const std::size_t lastDot = full.rfind('.');
  ofn->extensionOffset =
      (lastDot != std::string::npos && lastDot >= nameStart) ? static_cast<unsigned>(lastDot + 1) : 0;
  ofn->filterIndex = filterIndex;
  file_dialog_internal::SetLastError(CDERR_NONE);
  return true;
}
