#include "cd/disc_title_file.h"

#include "platform/profile/profile.h"

namespace {

// The stored list is read through a buffer of this size, as it was written for.
constexpr unsigned kProgramListBufferSize = 150;

}  // namespace

int ReadDiscTitleTrackCount(const char* discId) {
  return static_cast<int>(GetPrivateProfileInt(discId, "TRACKS", 0, kDiscTitleFile));
}

std::string ReadStoredProgramList(const char* discId) {
  char list[kProgramListBufferSize] = "";
  GetPrivateProfileString(discId, "LIST", "0", list, sizeof list, kDiscTitleFile);
  return list;
}

std::string ReadDiscTitleText(int) { return {}; }
