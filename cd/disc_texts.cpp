/*
 * Picks the source of each text by the caller's known flag alone; the title file is not checked
 * here.
 */
#include "cd/disc_texts.h"

#include "cd/cd_text_suggestions.h"
#include "cd/disc_title_file.h"

std::string ShownDiscTitle(const char* discId, bool known) {
  return known ? ReadDiscTitle(discId) : SuggestedDiscTitle(discId);
}

std::string ShownTrackText(const char* discId, bool known, int track) {
  return known ? ReadTrackText(discId, track) : SuggestedTrackText(discId, track);
}
