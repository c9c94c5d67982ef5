// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/profile/profile_text.h"

#include <unordered_set>

namespace {

// Splits bytes into lines that keep their exact text and ending, classifies them, and indexes the
// first header of each section name. Lookups go through that index to a header and walk on to the
// next one; the first matching key wins. Rendering joins the stored text and endings and ignores
// the parsed fields. Code that changes lines must therefore keep text, parsed fields and
// firstSection in step before the next lookup.
constexpr std::string_view kBom = "\xEF\xBB\xBF";

bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// Bytes outside A to Z pass unchanged whatever the locale, so two UTF-8 names match only if their
// non-ASCII letters are identical.
char FoldChar(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view Unquote(std::string_view v) {
  // The size test keeps a lone quote from matching itself as a pair. Only the outermost pair is
  // removed.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    return v.substr(1, v.size() - 2);
  }
  return v;
}

}  // namespace

std::string_view ValueUpToNul(std::string_view value) {
  const std::size_t nul = value.find('\0');
  // "ab ", a NUL and "x" give "ab". Without a NUL nothing is trimmed, so blanks that stood inside
  // quotes survive.
  return nul == std::string_view::npos ? value : TrimBlanks(value.substr(0, nul));
}

std::string_view TrimBlanks(std::string_view s) {
  std::size_t b = 0;
  std::size_t e = s.size();
  while (b < e && IsBlankChar(s[b])) ++b;
  while (e > b && IsBlankChar(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool SameProfileName(std::string_view a, std::string_view b) {
  a = TrimBlanks(a);
  b = TrimBlanks(b);
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldChar(a[i]) != FoldChar(b[i])) return false;
  }
  return true;
}

std::string FoldProfileName(std::string_view name) {
  std::string folded(TrimBlanks(name));
  for (char& c : folded) c = FoldChar(c);
  return folded;
}

ProfileLine MakeProfileLine(std::string text, std::string eol) {
  ProfileLine line;
  line.text = std::move(text);
  line.eol = std::move(eol);
  // Views line.text, since the parameter has been moved from.
  const std::string_view t = TrimBlanks(line.text);
  if (t.empty()) {
    line.kind = ProfileLineKind::Blank;
  } else if (t.front() == ';') {
    line.kind = ProfileLineKind::Comment;
  } else if (t.front() == '[') {
    line.kind = ProfileLineKind::Section;
    std::string_view inner = t.substr(1);
    // Without a ']' find returns npos and the rest of the line is the name. Text after the ']' is
    // ignored here but stays in line.text.
    inner = inner.substr(0, inner.find(']'));
    line.name = std::string(TrimBlanks(inner));
  } else if (const std::size_t eq = line.text.find('='); eq != std::string::npos) {
    line.kind = ProfileLineKind::Entry;
    line.name = std::string(TrimBlanks(std::string_view(line.text).substr(0, eq)));
    // In ` Key = "a b"` the '=' is at 5, so start goes from 6 to 7, the opening quote. valueStart
    // is then 7 and value is `a b`.
    std::size_t start = eq + 1;
    while (start < line.text.size() && IsBlankChar(line.text[start])) ++start;
    line.valueStart = start;
    line.value = std::string(Unquote(TrimBlanks(std::string_view(line.text).substr(start))));
  }
  return line;
}

void IndexProfileText(ProfileText& text) {
  text.firstSection.clear();
  for (std::size_t i = 0; i < text.lines.size(); ++i) {
    if (text.lines[i].kind == ProfileLineKind::Section) {
      // emplace leaves an existing entry alone, so a repeated section name keeps pointing at its
      // first header.
      text.firstSection.emplace(FoldProfileName(text.lines[i].name), i);
    }
  }
}

void ShiftProfileIndex(ProfileText& text, std::size_t from, std::ptrdiff_t delta) {
  if (delta == 0) return;
  for (auto& [name, line] : text.firstSection) {
    // With from 10 and delta 3, a header at 12 moves to 15 and one at 4 stays.
    if (line >= from) line = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(line) + delta);
  }
}

void IndexLastProfileSection(ProfileText& text, std::size_t index) {
  text.firstSection.emplace(FoldProfileName(text.lines[index].name), index);
}

ProfileText ParseProfileText(std::string_view bytes) {
  ProfileText text;
  if (bytes.substr(0, kBom.size()) == kBom) {
    text.bom = true;
    bytes.remove_prefix(kBom.size());
  }
  // The first line ending alone decides newline; in a mixed file the other lines still keep their
  // own. The lf > 0 test guards the look back when the file starts with '\n'.
  if (const std::size_t lf = bytes.find('\n'); lf != std::string_view::npos && lf > 0 && bytes[lf - 1] == '\r') {
    text.newline = "\r\n";
  }
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    // Text after the last '\n' becomes a line with no ending. A file that ends in '\n' leaves
    // bytes empty and gets no extra line.
    if (lf == std::string_view::npos) {
      text.lines.push_back(MakeProfileLine(std::string(bytes), ""));
      break;
    }
    const bool crlf = lf > 0 && bytes[lf - 1] == '\r';
    const std::size_t textEnd = crlf ? lf - 1 : lf;
    text.lines.push_back(MakeProfileLine(std::string(bytes.substr(0, textEnd)), crlf ? "\r\n" : "\n"));
    bytes.remove_prefix(lf + 1);
  }
  IndexProfileText(text);
  return text;
}

std::string RenderProfileText(const ProfileText& text) {
  std::size_t total = text.bom ? kBom.size() : 0;
  for (const ProfileLine& line : text.lines) total += line.text.size() + line.eol.size();
  std::string out;
  out.reserve(total);
  if (text.bom) out.append(kBom);
  for (const ProfileLine& line : text.lines) {
    out.append(line.text);
    out.append(line.eol);
  }
  return out;
}

std::size_t FindProfileSection(const ProfileText& text, std::string_view section) {
  const auto it = text.firstSection.find(FoldProfileName(section));
  return it == text.firstSection.end() ? kNoLine : it->second;
}

std::size_t ProfileSectionEnd(const ProfileText& text, std::size_t header) {
  // header must be a real line index: kNoLine + 1 wraps to 0 and would start the scan at the top,
  // so callers test for it first.
  std::size_t i = header + 1;
  while (i < text.lines.size() && text.lines[i].kind != ProfileLineKind::Section) ++i;
  return i;
}

// Keys are compared in place, without building a folded copy of each. The result points into text
// and is good only while text lives and its lines are unchanged.
const std::string* FindProfileValue(const ProfileText& text, std::string_view section, std::string_view key) {
  const std::size_t header = FindProfileSection(text, section);
  if (header == kNoLine) return nullptr;
  for (std::size_t i = header + 1; i < text.lines.size(); ++i) {
    const ProfileLine& line = text.lines[i];
    if (line.kind == ProfileLineKind::Section) break;
    if (line.kind == ProfileLineKind::Entry && SameProfileName(line.name, key)) return &line.value;
  }
  return nullptr;
}

std::vector<std::string> ProfileSectionNames(const ProfileText& text) {
  std::vector<std::string> names;
  for (const ProfileLine& line : text.lines) {
    if (line.kind != ProfileLineKind::Section) continue;
    const auto it = text.firstSection.find(FoldProfileName(line.name));
    // The index holds one line for each folded name, so comparing addresses passes the first
    // header and drops its repeats.
    if (it != text.firstSection.end() && &text.lines[it->second] == &line) names.push_back(line.name);
  }
  return names;
}

std::vector<std::string> ProfileKeyNames(const ProfileText& text, std::string_view section) {
  std::vector<std::string> names;
  const std::size_t header = FindProfileSection(text, section);
  if (header == kNoLine) return names;
  std::unordered_set<std::string> seen;
  const std::size_t end = ProfileSectionEnd(text, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const ProfileLine& line = text.lines[i];
    // "Size=1" followed by "size=2" yields "Size" alone.
    if (line.kind == ProfileLineKind::Entry && seen.insert(FoldProfileName(line.name)).second) {
      names.push_back(line.name);
    }
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> ProfileEntries(const ProfileText& text, std::string_view section) {
  std::vector<std::pair<std::string, std::string>> entries;
  const std::size_t header = FindProfileSection(text, section);
  if (header == kNoLine) return entries;
  std::unordered_set<std::string> seen;
  const std::size_t end = ProfileSectionEnd(text, header);
  for (std::size_t i = header + 1; i < end; ++i) {
    const ProfileLine& line = text.lines[i];
    // Keeps the first occurrence, the one FindProfileValue would return for the same key.
    if (line.kind == ProfileLineKind::Entry && seen.insert(FoldProfileName(line.name)).second) {
      entries.emplace_back(line.name, line.value);
    }
  }
  return entries;
}
