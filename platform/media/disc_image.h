// SPDX-License-Identifier: GPL-3.0-or-later
// A disc image (a .cue sheet and the file of raw sectors or the sound files
// it names) opened as a disc.
//
// The sheet is read and checked here (cd_cue_sheet.h). A sheet of sound files
// is a disc of its own kind (sound_file_disc.h). Each FILE is looked for: an absolute name as it stands; a relative
// name, with '/' or with the
// '\' of other systems alike, from the sheet's folder; then its bare name
// beside the sheet (a sheet moved without its folders, or a name with a drive
// letter). Neither file is ever run; both must be regular files (a pipe or a
// device would block the reader).
// The disc reads its 2352-byte sectors where they lie in the sector file,
// which it holds open; nothing is written anywhere to read an image.
//
// Thread: the calling thread; the disc returned is shared (cd_disc.h).
#pragma once

#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/media/cd_cue_sheet.h"
#include "platform/media/cd_disc.h"

// 0 and the disc, or MCIERR_FILE_NOT_FOUND (the sheet or its sector file is
// missing), MCIERR_FILE_IS_DIRECTORY, MCIERR_FILE_UNREADABLE or
// MCIERR_FILE_CORRUPT (not a cue sheet we can play, or a sector file too
// short for it). why says which file and what is wrong with it.
unsigned OpenDiscImage(const std::string& cuePath, std::shared_ptr<CdSectorSource>& disc, std::string& why);

// True when path names a cue sheet by its extension (letter case ignored).
bool IsCueSheetPath(const std::string& path);

// The sheet's TITLE and PERFORMER lines as the disc's CD-Text.
CdText CueSheetText(const CueSheet& sheet);

// Where to look for the file a sheet's FILE line names, best first.
std::vector<std::string> CueFileCandidates(const std::string& cuePath, const std::string& file);

// Opens path for reading without blocking on a pipe: 0 with the descriptor
// and its status, or MCIERR_FILE_NOT_FOUND, MCIERR_FILE_IS_DIRECTORY or
// MCIERR_FILE_UNREADABLE with why ("it does not exist").
unsigned OpenRegularFile(const std::string& path, int& fd, struct stat& status, std::string& why);
