// SPDX-License-Identifier: GPL-3.0-or-later
#include "rack/media_open.h"

#include <vector>

#include "platform/mci/mci.h"
#include "platform/mci/mci_quote.h"
#include "platform/window/file_dialog.h"
#include "rack/media_helpers.h"
#include "rack/rack_state.h"
#include "resources/resource_tables.h"

// Takes a media file from the user's choice to an open device. The filter text becomes the
// NUL-separated list the Open dialog reads, the dialog's buffer becomes a path, and the path goes
// into the command strings that open it under an alias. Cancelling gives a plain false, while a
// failed command shows its error box first.
std::string MediaFileFilter(unsigned filterStringId) {
  const char* text = FindStringResource(filterStringId);
  std::string filter = text != nullptr ? text : "";
  if (filter.empty()) {
    return filter;
  }
  // The text names its own separator by ending with it, so that character cannot also be used
  // inside a description or pattern.
  const char separator = filter.back();
  for (char& c : filter) {
    if (c == separator) {
      c = '\0';
    }
  }
  // The text ends with its separator, now one NUL; the list needs two.
  filter.push_back('\0');
  return filter;
}

bool ChooseMediaFile(unsigned filterStringId, std::string& path) {
  return ChooseMediaFileOf(MediaFileFilter(filterStringId), path);
}

bool ChooseMediaFileOf(const std::string& filter, std::string& path) {
  // A path is kept whole up to the system's limit.
  std::vector<char> file(4096, '\0');
  OpenFileName ofn;
  ofn.owner = Rack.mainWindow;
  ofn.filter = filter.c_str();
  ofn.filterIndex = 1;
  // The buffer starts as all NULs, so the dialog opens with no file name filled in.
  ofn.file = file.data();
  ofn.fileSize = static_cast<unsigned>(file.size());
  ofn.flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
  if (!GetOpenFileName(&ofn)) {
    return false;
  }
  // The assignment stops at the first NUL, so only the path is taken from the 4096 bytes. On a
  // cancel the caller's path is left as it was.
  path = file.data();
  return !path.empty();
}

bool OpenMediaAlias(const std::string& path, const char* deviceType, const char* alias) {
  const std::string open = "open " + MciQuote(path) + " type " + deviceType + " alias " + alias;
  if (const unsigned error = mciSendString(open.c_str(), nullptr, 0, nullptr); error != 0) {
    MciErrorBox(error);
    return false;
  }
  // This can only follow the open, which creates the alias. From here on the device takes and
  // reports positions in milliseconds.
  const std::string timeFormat = std::string("set ") + alias + " time format milliseconds";
  if (const unsigned error = mciSendString(timeFormat.c_str(), nullptr, 0, nullptr); error != 0) {
    MciErrorBox(error);
    return false;
  }
  return true;
}
