// SPDX-License-Identifier: GPL-3.0-or-later
// A disc made of the sound files a cue sheet names: one file per track, one
// for the whole album, or any mix.
//
// The files lie one after the other on the disc, each from a sector's start:
// a file whose sound does not end on a sector's end is followed by silence to
// it (at most 13 ms). A track starts where its INDEX 01 lies in its file, so
// the table of contents, the track lengths and the disc's identity follow
// from the files' lengths and the sheet's places, as for an image of raw
// sectors; a pregap held in a file (INDEX 00) is the end of the track before,
// as on a disc. Each file is read through libsndfile, whatever its format
// (WAV, FLAC, AIFF, Ogg, MP3, ...), and converted to the disc's 44.1 kHz with
// the Resampler when its rate differs; a mono file plays on both sides, a file
// of more channels gives its first two. A 44.1 kHz file of 16-bit samples
// comes out bit for bit.
//
// Thread: opening on the calling thread; the disc is read from the CD
// reader's thread (its reads are serialized by a lock of its own) and its
// table of contents from any thread (cd_disc.h).
#pragma once

#include <memory>
#include <string>

#include "platform/media/cd_cue_sheet.h"
#include "platform/media/cd_disc.h"

// 0 and the disc of sheet (read from cuePath, sheet.soundFiles set), or a code
// with why naming the file: MCIERR_FILE_NOT_FOUND (a file is missing),
// MCIERR_FILE_IS_DIRECTORY, MCIERR_FILE_UNREADABLE, or MCIERR_FILE_CORRUPT (a
// file is no sound libsndfile reads, a track lies beyond its file's end, or
// the files hold more than a disc). The files are held open as long as the disc.
unsigned OpenSoundFileDisc(const std::string& cuePath, const CueSheet& sheet, std::shared_ptr<CdSectorSource>& disc,
                           std::string& why);
