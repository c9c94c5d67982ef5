// SPDX-License-Identifier: GPL-3.0-or-later
#include "rack/media_helpers.h"

#include <cstring>
#include <string>

#include "platform/mci/mci.h"
#include "platform/window/message_box.h"
#include "rack/rack_state.h"

// Shows media errors in a box and finds where the name and the extension begin in a path. Both
// finders give an index into the caller's text and copy nothing; a start from FileNameStart keeps
// dots in folder names out of the search for the extension.
void MciErrorBox(unsigned error) {
  char text[256];
  if (!mciGetErrorString(error, text, sizeof text)) {
    std::strcpy(text, "Unknow Error");
  }
  // The code's text says what went wrong; the device's detail says with which file, and why.
  char detail[1024];
  if (mciGetErrorDetail(detail, sizeof detail) > 0) {
    const std::string both = std::string(text) + "\n\n" + detail;
    MessageBox(Rack.mainWindow, both.c_str(), "MCI Error", MB_ICONWARNING);
    return;
  }
  MessageBox(Rack.mainWindow, text, "MCI Error", MB_ICONWARNING);
}

std::size_t FileNameStart(const char* path) {
  std::size_t start = 0;
  for (std::size_t i = 0; path[i] != '\0'; ++i) {
    if (path[i] == '/' || path[i] == '\\') {
      // Each separator moves the start on, so the last one wins: "/music/a.wav" gives 7, and a
      // path ending in a separator gives its length.
      start = i + 1;
    }
  }
  return start;
}

std::size_t ExtensionStart(const char* path, std::size_t start) {
  const std::size_t length = std::strlen(path);
  if (start >= length) {
    return start;
  }
  for (std::size_t i = start; i < length; ++i) {
    if (path[i] == '.') {
      // The first dot counts, not the last: "a.b.wav" from 0 gives 2, the start of "b.wav".
      return i + 1;
    }
  }
  return length;
}
