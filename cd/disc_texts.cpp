#include "cd/disc_texts.h"

#include "cd/cd_text_suggestions.h"
#include "cd/disc_title_file.h"

std::string ShownDiscTitle(const char* discId, bool known) {
  std::string own = known ? ReadDiscTitle(discId) : std::string();
  return own.empty() ? SuggestedDiscTitle(discId) : own;
}

std::string ShownTrackText(const char* discId, bool known, int track) {
  std::string own = known ? ReadTrackText(discId, track) : std::string();
  return own.empty() ? SuggestedTrackText(discId, track) : own;
}
