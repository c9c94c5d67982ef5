// SPDX-License-Identifier: GPL-3.0-or-later
// What a media file says of itself, for the desktop's media controls: a
// sound's title, artist and album (the strings libsndfile reads: a WAV's
// INFO list, Vorbis comments of FLAC and Ogg, ...), a MIDI file's title (the
// first track's name, as the standard has it for the sequence's name).
//
// Thread: any. Reads the file; the caller owns what it returns.
#pragma once

#include <string>

struct MediaTags {
  // UTF-8 (text of another encoding read as code page 1252); empty: the file says nothing.
  std::string title;
  std::string artist;
  std::string album;

  bool operator==(const MediaTags&) const = default;
};

// Nothing for a file that cannot be read or has no tags.
MediaTags ReadMediaTags(const std::string& path);
