// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/media_tags.h"

#include <sndfile.h>
#include <unistd.h>

#include "platform/core/legacy_text.h"
#include "platform/media/media_file.h"
#include "platform/media/midi_file.h"
#include "platform/media/sequencer_file.h"

namespace {

// One line of text: a tag's line breaks and control bytes become blanks.
std::string Tag(const char* text) {
  // sf_get_string returns null for a tag the file lacks, which becomes an empty string.
  if (text == nullptr) return {};
  std::string line = TextAsUtf8(text);
  for (char& c : line) {
    // Without the cast, a signed char would make the bytes of non-ASCII UTF-8 characters negative,
    // below 0x20, and they would be blanked.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
  }
  const std::size_t first = line.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // For " A B " first is 1 and the last non-blank is 3, so 3 characters are kept: "A B".
  return line.substr(first, line.find_last_not_of(' ') - first + 1);
}

bool SoundTags(const std::string& path, MediaTags& tags) {
  int fd = -1;
  std::uint64_t size = 0;
  if (OpenMediaFileForReading(path, &fd, &size) != 0) return false;
  SF_INFO info{};
  // SF_TRUE gives the descriptor to libsndfile, so sf_close below closes it too.
  SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
  if (file == nullptr) {
    close(fd);
    return false;
  }
  tags.title = Tag(sf_get_string(file, SF_STR_TITLE));
  tags.artist = Tag(sf_get_string(file, SF_STR_ARTIST));
  tags.album = Tag(sf_get_string(file, SF_STR_ALBUM));
  sf_close(file);
  return true;
}

}  // namespace

MediaTags ReadMediaTags(const std::string& path) {
  MediaTags tags;
  // A file libsndfile opens ends the search even when its tags are all empty.
  if (SoundTags(path, tags)) return tags;
  MidiSong song;
  if (OpenMidiFile(path, song) == 0) tags.title = Tag(song.trackName.c_str());
  return tags;
}
