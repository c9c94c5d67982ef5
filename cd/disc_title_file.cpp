// SPDX-License-Identifier: GPL-3.0-or-later
#include "cd/disc_title_file.h"

#include <cstdio>
#include <vector>

#include "cd/program_list_text.h"
#include "cd/title_value.h"
#include "platform/profile/profile.h"

namespace {

// No text can be longer than the largest profile file.
constexpr unsigned kLongestText = 16u << 20;

// Pads to two digits, so track 7 is TRACK07; reading and writing a track's text both build the key
// here and so meet on the same one.
std::string TrackKey(int track) {
  char key[16];
  std::snprintf(key, sizeof key, "TRACK%02d", track);
  return key;
}

// The whole value, however long: a value that fills the buffer may have been
// cut, so it is read again through a larger one.
std::string ReadValue(const char* discId, const char* key, const char* defaultValue) {
  std::vector<char> buffer(256);
  for (;;) {
    const unsigned n = GetPrivateProfileString(discId, key, defaultValue, buffer.data(),
                                               static_cast<unsigned>(buffer.size()), kDiscTitleFileName);
    // n leaves out the terminator, so 255 characters in the first 256 bytes count as full and are
    // read again through 1024. The second test ends the loop once the buffer has outgrown
    // kLongestText, whatever the value's length.
    if (n + 1 < buffer.size() || buffer.size() > kLongestText) return std::string(buffer.data(), n);
    buffer.resize(buffer.size() * 4);
  }
}

int ReadCount(const char* discId, const char* key) {
  // The cast turns a result above the int range negative, and the next line makes that 0.
  const auto value = static_cast<int>(GetPrivateProfileInt(discId, key, 0, kDiscTitleFileName));
  return value < 0 ? 0 : value;
}

// Adds to the caller's batch without committing it, so several keys can go into one replacement of
// the file.
void WriteNumber(ProfileBatch& file, const char* discId, const char* key, int value) {
  file.WriteString(discId, key, std::to_string(value).c_str());
}

void WriteText(ProfileBatch& file, const char* discId, const char* key, std::string_view text) {
  file.WriteString(discId, key, TitleTextToValue(text).c_str());
}

// One change as a batch of its own.
template <typename Write>
bool WriteAlone(Write write) {
  // The writers without a batch argument hand in their namesakes that take one, so key names and
  // text form are settled in one place.
  ProfileBatch file = DiscTitleBatch();
  write(file);
  return file.Commit();
}

}  // namespace

int ReadTitleTrackCount(const char* discId) { return ReadCount(discId, "TRACKS"); }

std::string ReadDiscTitle(const char* discId) { return TitleTextFromValue(ReadValue(discId, "TITLE", "")); }

std::string ReadTrackText(const char* discId, int track) {
  return TitleTextFromValue(ReadValue(discId, TrackKey(track).c_str(), ""));
}

int ReadLongestTextLength(const char* discId) {
  const int length = ReadCount(discId, "LENGTH");
  // The program list editor sizes its work buffer from this value, so an absurd LENGTH must not
  // get through. ReadCount has already removed negative values, so the cast does not change the
  // number.
  return static_cast<unsigned>(length) > kLongestText ? 0 : length;
}

std::string ReadProgramListValue(const char* discId) { return ReadValue(discId, "LIST", "0"); }

// The caller owns the batch and has to end it with Commit, as WriteAlone does.
ProfileBatch DiscTitleBatch() { return ProfileBatch(kDiscTitleFileName); }

void WriteTitleTrackCount(ProfileBatch& file, const char* discId, int trackCount) {
  WriteNumber(file, discId, "TRACKS", trackCount);
}

void WriteDiscTitle(ProfileBatch& file, const char* discId, std::string_view title) {
  WriteText(file, discId, "TITLE", title);
}

void WriteTrackText(ProfileBatch& file, const char* discId, int track, std::string_view text) {
  WriteText(file, discId, TrackKey(track).c_str(), text);
}

void WriteLongestTextLength(ProfileBatch& file, const char* discId, int length) {
  WriteNumber(file, discId, "LENGTH", length);
}

bool WriteTitleTrackCount(const char* discId, int trackCount) {
  // The file argument selects the overload that takes a batch, so the function does not call
  // itself.
  return WriteAlone([&](ProfileBatch& file) { WriteTitleTrackCount(file, discId, trackCount); });
}

bool WriteDiscTitle(const char* discId, std::string_view title) {
  return WriteAlone([&](ProfileBatch& file) { WriteDiscTitle(file, discId, title); });
}

bool WriteTrackText(const char* discId, int track, std::string_view text) {
  return WriteAlone([&](ProfileBatch& file) { WriteTrackText(file, discId, track, text); });
}

bool WriteLongestTextLength(const char* discId, int length) {
  return WriteAlone([&](ProfileBatch& file) { WriteLongestTextLength(file, discId, length); });
}

bool SaveProgramList(const char* discId, bool known, const int* order) {
  // Having nothing to store counts as success; false would make the editor's Keep tell the user
  // that the list was not saved.
  if (!known) return true;
  return WritePrivateProfileString(discId, "LIST", FormatProgramList(order).c_str(), kDiscTitleFileName);
}
