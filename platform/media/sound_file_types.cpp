// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/media/sound_file_types.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace {

// Other names of formats libsndfile reads under one extension of each.
static const char* const kOtherNames[] = {"aif", "aifc", "snd", "ogg", "opus", "mp3", "mp2", "svx"};

void AddOnce(std::vector<std::string>& extensions, std::string extension) {
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (!extension.empty() && std::find(extensions.begin(), extensions.end(), extension) == extensions.end()) {
    extensions.push_back(std::move(extension));
  }
}

}  // namespace

std::vector<std::string> SoundFileExtensions() {
  std::vector<std::string> extensions{"wav"};
  int count = 0;
  sf_command(nullptr, SFC_GET_FORMAT_MAJOR_COUNT, &count, sizeof count);
  for (int i = 0; i < count; ++i) {
    SF_FORMAT_INFO format{};
    format.format = i;
    if (sf_command(nullptr, SFC_GET_FORMAT_MAJOR, &format, sizeof format) != 0 || format.extension == nullptr) continue;
    // Raw sound has no header to open it by: a file of it opens as nothing.
    if ((format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_RAW) continue;
    AddOnce(extensions, format.extension);
  }
  for (const char* name : kOtherNames) AddOnce(extensions, name);
  return extensions;
}
