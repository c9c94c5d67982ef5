// A disc image (a .cue sheet and the file of raw sectors it names) opened as
// a disc.
//
// The sheet is read and checked here (cd_cue_sheet.h) before anything else
// reads it. Its FILE is looked for beside the sheet: a relative name from the
// sheet's folder, a name written with backslashes on another system by its
// part after the last one, an absolute name as it stands. Neither file is ever
// run; both must be regular files (a pipe or a device would block the reader).
//
// Thread: the calling thread; the disc returned is shared (cd_disc.h).
#pragma once

#include <memory>
#include <string>

#include "platform/media/cd_disc.h"

// 0 and the disc, or MCIERR_FILE_NOT_FOUND (the sheet or its sector file is
// missing), MCIERR_FILE_IS_DIRECTORY, MCIERR_FILE_UNREADABLE or
// MCIERR_FILE_CORRUPT (not a cue sheet we can play, or a sector file too
// short for it). why says which file and what is wrong with it.
unsigned OpenDiscImage(const std::string& cuePath, std::shared_ptr<CdDisc>& disc, std::string& why);

// True when path names a cue sheet by its extension (letter case ignored).
bool IsCueSheetPath(const std::string& path);
